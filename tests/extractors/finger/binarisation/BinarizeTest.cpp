// The three local-mean binarisations against means summed pixel by pixel,
// across window sizes that reach past the image.
#include <gtest/gtest.h>

#include "extractors/finger/binarisation/BinaryTestImages.h"
#include "finger/binarisation/Binarize.h"

namespace fingertest {
namespace {

// Radius 32 exceeds the height, so the window then spans all 29 rows wherever it is centred, and
// every pixel's mean depends on the clipping.
constexpr NUInt kWidth = 41;
constexpr NUInt kHeight = 29;

// The reference result: a pixel equal to its mean becomes background (255), so a flat area turns
// wholly background and not ridge.
TestImage DirectBinarize(const TestImage& source, const std::function<NInt(NInt x, NInt y)>& mean) {
  return MakeImage(source.Width(), source.Height(),
                   [&](NInt x, NInt y) { return source.At(x, y) >= mean(x, y) ? 255 : 0; });
}

TEST(Binarize, OneWindowEqualsDirectMeansForEveryWindowSize) {
  const TestImage original = RandomImage(kWidth, kHeight, 11);
  for (NInt radius : {0, 1, 2, 3, 5, 8, 13, 20, 32}) {
    // The call overwrites its image, so each radius starts from a fresh copy and the direct means
    // are still taken from the untouched original.
    TestImage image(original);
    ASSERT_EQ(nfe::NfeBinarize(image.Image(), radius), N_OK);
    const TestImage expected =
        DirectBinarize(original, [&](NInt x, NInt y) { return DirectMean(original, x, y, radius); });
    EXPECT_EQ(image.Pixels(), expected.Pixels()) << "radius " << radius;
  }
}

TEST(Binarize, TwoWindowsCompareWithTheHalvedSumOfBothMeans) {
  const TestImage source = RandomImage(kWidth, kHeight, 12);
  // The pairs include equal windows and a first window larger than the second, so neither order
  // nor difference of the radii may matter.
  for (const auto& [w1, w3] : {std::pair{0, 0}, {1, 4}, {4, 1}, {2, 9}, {3, 32}}) {
    TestImage target(kWidth, kHeight);
    ASSERT_EQ(nfe::NfeBinarizeTwoWindows(source.Image(), target.Image(), w1, w3), N_OK);
    const TestImage expected = DirectBinarize(source, [&](NInt x, NInt y) {
      // Each mean is truncated before the sum and the half is truncated again: means 100 and 101
      // give 201 / 2 = 100, so a pixel of 100 becomes background.
      return (DirectMean(source, x, y, w1) + DirectMean(source, x, y, w3)) / 2;
    });
    EXPECT_EQ(target.Pixels(), expected.Pixels()) << w1 << ", " << w3;
  }
}

TEST(Binarize, DensityChoosesTheWindowAtTheThresholdsAsStated) {
  // G values on and beside both thresholds: G = threshold1 takes the
  // first (smallest) window, G just below threshold2 the last.
  constexpr NInt t1 = 120;
  constexpr NInt t2 = 60;
  const NInt levels[] = {0, t2 - 1, t2, t2 + 1, t1 - 1, t1, t1 + 1, 255};
  std::mt19937 random(13);
  const TestImage density = MakeImage(kWidth, kHeight, [&](NInt, NInt) { return levels[random() % 8]; });
  const TestImage original = RandomImage(kWidth, kHeight, 14);
  // Three equal windows make the density irrelevant, and 6, 3, 1 reverses the usual growth, so the
  // choice must follow the thresholds and not the window sizes.
  for (const auto& [w1, w2, w3] : {std::tuple{1, 3, 6}, {2, 2, 2}, {0, 7, 32}, {6, 3, 1}}) {
    TestImage image(original);
    ASSERT_EQ(nfe::NfeBinarizeByDensity(image.Image(), density.Image(), t1, t2, w1, w2, w3), N_OK);
    const TestImage expected = DirectBinarize(original, [&](NInt x, NInt y) {
      const NInt g = density.At(x, y);
      // With limits 120 and 60, G of 120 takes w1, 119 and 60 take w2, and 59 takes w3.
      return DirectMean(original, x, y, g >= t1 ? w1 : g >= t2 ? w2 : w3);
    });
    EXPECT_EQ(image.Pixels(), expected.Pixels()) << w1 << ", " << w2 << ", " << w3;
  }
}

TEST(Binarize, RefusesBadArguments) {
  TestImage image(4, 4);
  TestImage other(5, 4);
  EXPECT_EQ(nfe::NfeBinarize(image.Image(), -1), N_E_ARGUMENT_OUT_OF_RANGE);
  // The images differ in width alone, 4 against 5, which is enough for a refusal.
  EXPECT_EQ(nfe::NfeBinarizeTwoWindows(image.Image(), other.Image(), 1, 1), N_E_ARGUMENT);
  EXPECT_EQ(nfe::NfeBinarizeByDensity(image.Image(), image.Image(), 1, 1, 1, 65536, 1),
            N_E_ARGUMENT_OUT_OF_RANGE);
}

}  // namespace
}  // namespace fingertest
