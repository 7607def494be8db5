// An 8-bit raster read as if every pixel were repeated factor times along
// its row and every row factor times: the enlargement of integer rescaling,
// read in place instead of built, so that a small face box in a large image
// costs no memory that grows with the square of the factor.
#pragma once

#include "NDefs.h"
#include "common/GrayRaster.h"

namespace nle {

struct MagnifiedRaster {
  nfeatures::GrayRaster raster;
  // 1 reads the raster as it is.
  NUInt factor;

  // The sides fit 32 bits: the factor was chosen so.
  NUInt Width() const { return raster.width * factor; }
  NUInt Height() const { return raster.height * factor; }
  NByte At(NUInt x, NUInt y) const { return raster.Row(y / factor)[x / factor]; }
};

}  // namespace nle
