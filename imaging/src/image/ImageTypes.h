// The type records of images.
#pragma once

#include "NImage.h"

namespace nraster {

// NMonochromeImage, NGrayscaleImage or NRgbImage for exactly their pixel
// formats, NImage for any other.
HNType ImageTypeFor(NPixelFormat pixelFormat);

}  // namespace nraster
