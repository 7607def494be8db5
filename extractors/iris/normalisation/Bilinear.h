// Bilinear sampling of the eye image for the strip: the 2 x 2 square under a
// point, and its value truncated to a byte.
#pragma once

#include <cmath>

#include "iris/edges/NeeImage.h"

namespace nee {

struct PixelSquare {
  NInt left;
  NInt top;
  double fractionX;
  double fractionY;
};

// False when the square under (x, y) is not wholly inside the image.
inline bool SquareUnder(const NeeImage& image, double x, double y, PixelSquare* square) {
  const double left = std::floor(x);
  const double top = std::floor(y);
  if (left < 0 || top < 0 || left >= image.width - 1 || top >= image.height - 1) return false;
  *square = {static_cast<NInt>(left), static_cast<NInt>(top), x - left, y - top};
  return true;
}

inline NByte Bilinear(const NeeImage& image, const PixelSquare& s) {
  const double upper = image.At(s.left, s.top) * (1 - s.fractionX) +
                       image.At(s.left + 1, s.top) * s.fractionX;
  const double lower = image.At(s.left, s.top + 1) * (1 - s.fractionX) +
                       image.At(s.left + 1, s.top + 1) * s.fractionX;
  return static_cast<NByte>(upper * (1 - s.fractionY) + lower * s.fractionY);
}

}  // namespace nee
