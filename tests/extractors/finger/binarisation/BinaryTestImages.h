// What the binarisation tests share: clipped window sums taken pixel by
// pixel, and random binary and orientation images.
#pragma once

#include <algorithm>
#include <functional>
#include <random>

#include "extractors/finger/TestImages.h"

namespace fingertest {

// Calls visit(i, j) for every pixel of the (2 radius + 1)-square window
// around (x, y) that lies inside a width x height image.
inline void ForWindow(NInt width, NInt height, NInt x, NInt y, NInt radius,
                      const std::function<void(NInt, NInt)>& visit) {
  for (NInt j = std::max(0, y - radius); j <= std::min(height - 1, y + radius); ++j) {
    for (NInt i = std::max(0, x - radius); i <= std::min(width - 1, x + radius); ++i) visit(i, j);
  }
}

inline NInt DirectMean(const TestImage& image, NInt x, NInt y, NInt radius) {
  NInt sum = 0;
  NInt count = 0;
  ForWindow(image.Width(), image.Height(), x, y, radius, [&](NInt i, NInt j) {
    sum += image.At(i, j);
    ++count;
  });
  return sum / count;
}

// Ridge (0) with the given chance, background (255) otherwise.
inline TestImage RandomBinary(NUInt width, NUInt height, double ridgeChance, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::bernoulli_distribution ridge(ridgeChance);
  return MakeImage(width, height, [&](NInt, NInt) { return ridge(random) ? 0 : 255; });
}

// Directions 0 .. 127, with bit 7 (outside the usable area) at the given chance.
inline TestImage RandomOrientations(NUInt width, NUInt height, double unusableChance, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::bernoulli_distribution unusable(unusableChance);
  return MakeImage(width, height, [&](NInt, NInt) {
    return static_cast<NInt>(random() & 127) | (unusable(random) ? 128 : 0);
  });
}

inline TestImage Checkerboard(NUInt width, NUInt height) {
  return MakeImage(width, height, [](NInt x, NInt y) { return (x + y) % 2 == 0 ? 0 : 255; });
}

}  // namespace fingertest
