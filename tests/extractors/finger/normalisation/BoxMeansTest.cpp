/*
 * Compares the box means of the library with a slow reference that sums each window anew. Random
 * images go through the general version for radii 0 to 32 and through both 3 x 3 versions, and the
 * pixels must match exactly, rounding included. The last test pins the error codes for bad
 * arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "extractors/finger/TestImages.h"
#include "finger/normalisation/BoxMeans.h"

namespace fingertest {
namespace {

// The clipped window mean, summed pixel by pixel.
TestImage DirectBoxMean(const TestImage& source, NInt radius) {
  return MakeImage(source.Width(), source.Height(), [&](NInt x, NInt y) {
    NInt sum = 0;
    NInt count = 0;
    // The window is cut at the image border and count follows it: radius 1 at a corner averages 4
    // pixels, not 9. The pixel itself is always inside, so count is never 0.
    for (NInt j = std::max(0, y - radius); j <= std::min<NInt>(source.Height() - 1, y + radius);
         ++j) {
      for (NInt i = std::max(0, x - radius); i <= std::min<NInt>(source.Width() - 1, x + radius);
           ++i) {
        sum += source.At(i, j);
        ++count;
      }
    }
    return sum / count;
  });
}

TEST(BoxMeans, InPlaceRunningSumsEqualDirectSumsForEveryWindowSize) {
  // Narrower than the largest windows, so that the window covers the image.
  const TestImage original = RandomImage(41, 29, 7);
  for (NInt radius = 0; radius <= 32; ++radius) {
    // A fresh copy for each radius, because the mean overwrites its input.
    TestImage image(original);
    ASSERT_EQ(nfe::NfeBoxMean(image.Image(), radius), N_OK);
    EXPECT_EQ(image.Pixels(), DirectBoxMean(original, radius).Pixels()) << "radius " << radius;
  }
}

TEST(BoxMeans, ThreeByThreeIntoAnotherImageAndInPlaceAgree) {
  const TestImage original = RandomImage(23, 17, 3);
  const TestImage expected = DirectBoxMean(original, 1);
  TestImage target(23, 17);
  ASSERT_EQ(nfe::NfeBoxMean3(original.Image(), target.Image()), N_OK);
  EXPECT_EQ(target.Pixels(), expected.Pixels());
  TestImage inPlace(original);
  ASSERT_EQ(nfe::NfeBoxMean3InPlace(inPlace.Image()), N_OK);
  EXPECT_EQ(inPlace.Pixels(), expected.Pixels());
  EXPECT_EQ(original.Pixels(), RandomImage(23, 17, 3).Pixels()) << "the source is only read";
}

TEST(BoxMeans, RefusesBadArguments) {
  TestImage image(4, 4);
  TestImage other(5, 4);
  EXPECT_EQ(nfe::NfeBoxMean(image.Image(), -1), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(nfe::NfeBoxMean3(image.Image(), other.Image()), N_E_ARGUMENT);
  EXPECT_EQ(nfe::NfeBoxMean3InPlace({0, 4, image.Image().rows}), N_E_ARGUMENT);
  EXPECT_EQ(nfe::NfeBoxMean3InPlace({4, 4, nullptr}), N_E_ARGUMENT_NULL);
}

}  // namespace
}  // namespace fingertest
