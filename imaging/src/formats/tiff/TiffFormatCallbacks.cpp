// The callbacks of the TIFF format: a file of several images, read only.
#include "formats/ImageFormatCallbacks.h"
#include "formats/tiff/TiffCodec.h"

nraster::ImageFormatCallbacks nraster::TiffFormatCallbacks() {
  return {.openFile = TiffFormatOpenFile,
          .closeFile = TiffFormatCloseFile,
          .readImage = TiffFormatReadImage};
}
