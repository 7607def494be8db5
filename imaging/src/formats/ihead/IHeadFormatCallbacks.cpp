// The callbacks of the NIST IHead format: one image per file, written
// uncompressed as 8-bit gray.
#include "formats/ImageFormatCallbacks.h"
#include "formats/ihead/IHeadCodec.h"

nraster::ImageFormatCallbacks nraster::IHeadFormatCallbacks() {
  return {.readImage = codec::ReadImageCallback<IHeadReadImage>,
          .canSaveImage = codec::CanSaveImageCallback<kIHeadWriter, kIHeadDefaultSaveOptions>,
          .saveImage = codec::SaveImageCallback<kIHeadWriter, kIHeadDefaultSaveOptions>};
}
