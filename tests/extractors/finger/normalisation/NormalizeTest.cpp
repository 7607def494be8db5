/*
 * Checks contrast normalisation against a direct calculation with the same integer arithmetic, for
 * spread windows of radius 0 to 32, and on a uniform image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "extractors/finger/TestImages.h"
#include "finger/normalisation/BoxMeans.h"
#include "finger/normalisation/Normalize.h"

namespace fingertest {
namespace {

// The normalisation with the mean distance summed pixel by pixel.
TestImage DirectNormalize(const TestImage& image, const TestImage& smoothed, NInt radius) {
  return MakeImage(image.Width(), image.Height(), [&](NInt x, NInt y) {
    NInt sum = 0;
    NInt count = 0;
    for (NInt j = std::max(0, y - radius); j <= std::min<NInt>(image.Height() - 1, y + radius);
         ++j) {
      for (NInt i = std::max(0, x - radius); i <= std::min<NInt>(image.Width() - 1, x + radius);
           ++i) {
        // Each neighbour is compared with its own smoothed value, not with the one at (x, y).
        sum += std::abs(smoothed.At(i, j) - image.At(i, j));
        ++count;
      }
    }
    const NInt spread = sum / count;
    const NInt mean = smoothed.At(x, y);
    const NInt pixel = image.At(x, y);
    const NInt lo = std::max(0, mean - spread);
    const NInt hi = std::min(255, mean + spread);
    // The bounds meet only when the spread is 0; the pixel is then kept, which also avoids
    // dividing by zero.
    if (lo == hi) return pixel;
    // With mean 100 and spread 20 the range is 80 to 120: pixel 90 becomes 10 x 255 / 40 = 63, and
    // pixel 70 is clamped to 0.
    return std::clamp((pixel - lo) * 255 / (hi - lo), 0, 255);
  });
}

TEST(Normalize, RunningSumsEqualDirectSumsForEveryWindowSize) {
  const TestImage image = RandomImage(37, 26, 11);
  TestImage smoothed(image);
  ASSERT_EQ(nfe::NfeBoxMean(smoothed.Image(), 2), N_OK);
  for (NInt radius = 0; radius <= 32; ++radius) {
    // The second image is both input and output: it brings the smoothed values and receives the
    // result.
    TestImage result(smoothed);
    ASSERT_EQ(nfe::NfeNormalize(image.Image(), result.Image(), radius), N_OK);
    EXPECT_EQ(result.Pixels(), DirectNormalize(image, smoothed, radius).Pixels())
        << "radius " << radius;
  }
}

TEST(Normalize, UniformImageNormalisesToItself) {
  const TestImage image(20, 12, 93);
  TestImage smoothed(image);
  ASSERT_EQ(nfe::NfeNormalize(image.Image(), smoothed.Image(), 4), N_OK);
  EXPECT_EQ(smoothed.Pixels(), image.Pixels());
}

}  // namespace
}  // namespace fingertest
