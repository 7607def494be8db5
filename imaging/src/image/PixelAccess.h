// Addressing single pixels of an image.
#pragma once

#include "rasterlib/ImageLayout.h"

namespace nraster {

// -12 naming "x" or "y" for a coordinate outside the image.
NResult CheckPixelCoordinates(const NImage& image, NUInt x, NUInt y);

}  // namespace nraster
