// A rectangle of the caller's image in pixels: the box that record building
// crops, extends and resamples.
#pragma once

#include "NDefs.h"

namespace nfe {

struct FrameBox {
  NInt x;
  NInt y;
  NInt width;
  NInt height;
};

// 8-bit pixels of the caller's image seen from a base pointer with a row
// stride in bytes.
struct SourcePixels {
  const NByte* pixels;
  NSizeType stride;

  const NByte* Row(NInt y) const { return pixels + static_cast<NSizeType>(y) * stride; }
};

}  // namespace nfe
