// The SSE2 kernels of contrast normalisation against their scalar twins,
// bit for bit: the distance on random rows, and the stretch on every pixel
// value for every pair of smoothed value and spread (rows of 259 pixels,
// so that the scalar tail runs too).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "finger/normalisation/NormalizeRows.h"

namespace fingertest {
namespace {

TEST(NormalizeRows, DistancesEqualScalarOnes) {
  std::mt19937 random(95);
  for (NULong width = 0; width < 100; ++width) {
    std::vector<NByte> pixels(width + 1), smoothed(width + 1);
    for (NByte& p : pixels) p = static_cast<NByte>(random());
    for (NByte& s : smoothed) s = static_cast<NByte>(random());
    std::vector<NByte> scalar(width + 1, 1), sse2(width + 1, 1);
    nfe::DistanceRowScalar(pixels.data(), smoothed.data(), scalar.data(), width);
    nfe::DistanceRowSse2(pixels.data(), smoothed.data(), sse2.data(), width);
    ASSERT_EQ(scalar, sse2) << "width " << width;
  }
}

TEST(NormalizeRows, StretchEqualsScalarForEveryPixelSmoothedValueAndSpread) {
  constexpr NULong kWidth = 259;
  std::vector<NByte> pixels(kWidth);
  for (NULong x = 0; x < kWidth; ++x) pixels[x] = static_cast<NByte>(x);
  std::vector<NByte> spreads(kWidth), scalar(kWidth), sse2(kWidth);
  for (int smoothed = 0; smoothed < 256; ++smoothed) {
    for (int spread = 0; spread < 256; ++spread) {
      spreads.assign(kWidth, static_cast<NByte>(spread));
      scalar.assign(kWidth, static_cast<NByte>(smoothed));
      sse2.assign(kWidth, static_cast<NByte>(smoothed));
      nfe::StretchRowScalar(pixels.data(), spreads.data(), scalar.data(), kWidth);
      nfe::StretchRowSse2(pixels.data(), spreads.data(), sse2.data(), kWidth);
      ASSERT_EQ(scalar, sse2) << "smoothed " << smoothed << ", spread " << spread;
    }
  }
}

}  // namespace
}  // namespace fingertest
