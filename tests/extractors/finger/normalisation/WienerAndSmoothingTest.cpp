/*
 * Tests two smoothing filters: the Wiener filter, whose border pixels must equal the 3 x 3 box
 * mean, and the light smoothing, whose weights are checked on a 3 x 3 image by hand-written sums.
 * The Wiener filter works in place and needs two work images of the same size as its input.
 */
#include <gtest/gtest.h>

#include "extractors/finger/TestImages.h"
#include "finger/normalisation/BoxMeans.h"
#include "finger/normalisation/LightSmooth.h"
#include "finger/normalisation/WienerFilter.h"

namespace fingertest {
namespace {

TEST(WienerFilter, BorderPixelsTakeTheirMeanAndUniformImagesStay) {
  const TestImage original = RandomImage(19, 14, 5);
  TestImage image(original);
  TestImage mean(19, 14);
  TestImage deviation(19, 14);
  ASSERT_EQ(nfe::NfeWienerFilter(image.Image(), mean.Image(), deviation.Image()), N_OK);
  TestImage expectedMean(original);
  ASSERT_EQ(nfe::NfeBoxMean3InPlace(expectedMean.Image()), N_OK);
  for (NUInt x = 0; x < 19; ++x) {
    EXPECT_EQ(image.At(x, 0), expectedMean.At(x, 0));
    EXPECT_EQ(image.At(x, 13), expectedMean.At(x, 13));
  }
  for (NUInt y = 0; y < 14; ++y) EXPECT_EQ(image.At(0, y), expectedMean.At(0, y));

  TestImage uniform(9, 9, 140);
  // The work images are still 19 x 14 here, while the image is 9 x 9.
  ASSERT_EQ(nfe::NfeWienerFilter(uniform.Image(), mean.Image(), deviation.Image()), N_E_ARGUMENT)
      << "work images of another size";
  TestImage uniformMean(9, 9);
  TestImage uniformDeviation(9, 9);
  ASSERT_EQ(nfe::NfeWienerFilter(uniform.Image(), uniformMean.Image(), uniformDeviation.Image()),
            N_OK);
  EXPECT_EQ(uniform.Pixels(), TestImage(9, 9, 140).Pixels());
}

// An image one pixel high has no interior: its noise level divides by
// (width - 1) x 0, which would be a division by zero.
TEST(WienerFilter, SinglePixelRowOrColumnHasNoNoise) {
  // In these sizes every pixel is on the border, so the whole result must equal the box mean.
  for (const auto& [width, height] : {std::pair<NUInt, NUInt>{12, 1}, {1, 12}, {1, 1}}) {
    const TestImage original = RandomImage(width, height, 9);
    TestImage image(original);
    TestImage mean(width, height);
    TestImage deviation(width, height);
    ASSERT_EQ(nfe::NfeWienerFilter(image.Image(), mean.Image(), deviation.Image()), N_OK);
    TestImage expected(original);
    ASSERT_EQ(nfe::NfeBoxMean3InPlace(expected.Image()), N_OK);
    EXPECT_EQ(image.Pixels(), expected.Pixels()) << width << " x " << height;
  }
}

TEST(LightSmooth, WeightsOfInteriorEdgeAndCornerPixels) {
  // 1 2 3
  // 4 5 6
  // 7 8 9, scaled by 10.
  const TestImage source = MakeImage(3, 3, [](NInt x, NInt y) { return 10 * (3 * y + x + 1); });
  TestImage target(3, 3);
  ASSERT_EQ(nfe::NfeLightSmooth(source.Image(), target.Image()), N_OK);
  // The interior weights add up to 4 x 5 + 4 x 7 + 72 = 120; here that gives 6000 / 120 = 50, the
  // centre's own value, as the ramp is symmetric about it.
  EXPECT_EQ(target.At(1, 1), (5 * (10 + 30 + 70 + 90) + 7 * (20 + 40 + 60 + 80) + 72 * 50) / 120);
  // At the border only existing neighbours count, with weight 1 each against 4 for the pixel. An
  // edge pixel has five, so the divisor is 9 and the result 270 / 9 = 30; a corner has three, so
  // it is 7, and 550 / 7 truncates to 78.
  EXPECT_EQ(target.At(1, 0), (4 * 20 + 10 + 30 + 40 + 50 + 60) / 9);
  EXPECT_EQ(target.At(0, 1), (4 * 40 + 50 + 10 + 70 + 20 + 80) / 9);
  EXPECT_EQ(target.At(2, 2), (4 * 90 + 80 + 60 + 50) / 7);
  TestImage line(3, 1);
  EXPECT_EQ(nfe::NfeLightSmooth(line.Image(), line.Image()), N_E_ARGUMENT);
}

}  // namespace
}  // namespace fingertest
