// Near-infrared eye images drawn from known circles, for tests that check
// the boundary search to the pixel and for benchmarks that need an eye of a
// chosen size.
#pragma once

#include <cstdint>
#include <vector>

#include "common/GrayRaster.h"

namespace iristest {

struct Circle {
  double x;
  double y;
  double r;
};

struct EyeShape {
  int width = 320;
  int height = 280;
  Circle pupil{160, 140, 32};
  Circle iris{162, 138, 100};
  int pupilLevel = 35;
  int irisLevel = 115;
  int scleraLevel = 190;
  // The camera's eight illuminator reflections inside the pupil.
  bool highlights = true;
  // Upper and lower lids over the top and bottom of the iris.
  bool eyelids = true;
  // Uniform noise of +-noise gray levels, from the seed.
  int noise = 6;
  std::uint32_t seed = 1;
  // Odd rows drawn with the eye moved this many pixels to the right, as a
  // camera's second field shows a moving eye.
  int interlaceShift = 0;
};

// Row-major pixels, width x height, no gap between rows.
std::vector<std::uint8_t> DrawEye(const EyeShape& shape);

// A raster over pixels drawn for shape.
inline nfeatures::GrayRaster RasterOf(const EyeShape& shape, std::vector<std::uint8_t>& pixels) {
  return {static_cast<NUInt>(shape.width), static_cast<NUInt>(shape.height),
          static_cast<NUInt>(shape.width), pixels.data()};
}

}  // namespace iristest
