// The callbacks of the TIFF format: a file of several images, read only.
#include "ImageFormatCallbacks.h"
#include "TiffCodec.h"

nraster::ImageFormatCallbacks nraster::TiffFormatCallbacks() {
  return {.openFile = TiffFormatOpenFile,
          .closeFile = TiffFormatCloseFile,
          .readImage = TiffFormatReadImage};
}
