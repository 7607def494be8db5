// The callbacks of the WSQ format: one image per file, written at 0.75 bits
// per pixel.
#include "formats/ImageFormatCallbacks.h"
#include "formats/wsq/WsqCodec.h"

nraster::ImageFormatCallbacks nraster::WsqFormatCallbacks() {
  return {.readImage = codec::ReadImageCallback<WsqReadImage>,
          .canSaveImage = codec::CanSaveImageCallback<kWsqWriter, kWsqDefaultSaveOptions>,
          .saveImage = codec::SaveImageCallback<kWsqWriter, kWsqDefaultSaveOptions>};
}
