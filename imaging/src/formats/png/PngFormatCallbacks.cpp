// The callbacks of the PNG format: one image per file, written without
// interlacing at compression level 6.
#include "formats/ImageFormatCallbacks.h"
#include "formats/png/PngCodec.h"

nraster::ImageFormatCallbacks nraster::PngFormatCallbacks() {
  return {.readImage = codec::ReadImageCallback<PngReadImage>,
          .canSaveImage = codec::CanSaveImageCallback<kPngWriter, kPngDefaultSaveOptions>,
          .saveImage = codec::SaveImageCallback<kPngWriter, kPngDefaultSaveOptions>};
}
