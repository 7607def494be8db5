// The working images of the boundary search: 8-bit pixels, row-major with no
// gap between rows, like the float maps that go with them. The caller's image
// is copied into this form once; every later step works on copies it owns.
#pragma once

#include <cstddef>

#include "NDefs.h"

namespace nee {

struct NeeImage {
  NInt width;
  NInt height;
  NByte* pixels;

  NByte& At(NInt x, NInt y) const {
    return pixels[static_cast<std::ptrdiff_t>(y) * width + x];
  }
  std::size_t PixelCount() const { return static_cast<std::size_t>(width) * height; }
  bool Contains(NInt x, NInt y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

}  // namespace nee
