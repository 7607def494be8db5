// The callbacks of the JPEG 2000 format: one image per file, written with
// the default profile (one layer at ratio 10).
#include "formats/ImageFormatCallbacks.h"
#include "formats/jpeg2000/Jpeg2KCodec.h"

nraster::ImageFormatCallbacks nraster::Jpeg2KFormatCallbacks() {
  return {.readImage = codec::ReadImageCallback<Jpeg2KReadImage>,
          .canSaveImage = codec::CanSaveImageCallback<kJpeg2KWriter, kJpeg2KDefaultSaveParams>,
          .saveImage = codec::SaveImageCallback<kJpeg2KWriter, kJpeg2KDefaultSaveParams>};
}
