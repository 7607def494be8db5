// The callbacks of the BMP format: one image per file, written in the
// image's default file mode.
#include "formats/ImageFormatCallbacks.h"
#include "formats/bmp/BmpCodec.h"
#include "formats/bmp/BmpFile.h"

nraster::ImageFormatCallbacks nraster::BmpFormatCallbacks() {
  using bmp::kFileOptions;
  using bmp::kFileWriter;
  return {.readImage = codec::ReadImageCallback<BmpReadImage>,
          .canSaveImage = codec::CanSaveImageCallback<kFileWriter, kFileOptions>,
          .saveImage = codec::SaveImageCallback<kFileWriter, kFileOptions>};
}
