#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/ErrorTestSupport.h"
#include "iris/contours/ContourModel.h"
#include "iris/normalisation/Normalisation.h"
#include "iristest/SyntheticEye.h"

namespace {

using iristest::Circle;
using iristest::EyeShape;

// A plain eye: no lids, no reflections, no noise, so every sample of the
// ring is iris.
EyeShape PlainEye() {
  EyeShape shape;
  shape.highlights = false;
  shape.eyelids = false;
  shape.noise = 0;
  return shape;
}

nee::NeeBlock BlockOf(const Circle& circle) {
  const auto r = static_cast<NInt>(circle.r);
  return {static_cast<NInt>(circle.x) - r, static_cast<NInt>(circle.y) - r, 2 * r, 2 * r};
}

struct Strip {
  std::vector<NByte> values;
  std::vector<NByte> mask;
  NResult result;
};

// An eye drawn once and normalised at any strip size.
struct DrawnEye {
  explicit DrawnEye(const EyeShape& eye)
      : shape(eye), pixels(iristest::DrawEye(eye)), exclusion(pixels.size()) {}

  // Between two concentric circular contours of the given radii.
  Strip NormaliseContours(double innerRadius, double outerRadius, NInt width, NInt height) {
    float model[nee::kNeeContourModelSize] = {};
    model[nee::kNeeCentreX] = static_cast<float>(shape.pupil.x);
    model[nee::kNeeCentreY] = static_cast<float>(shape.pupil.y);
    model[nee::kNeeInnerContour] = static_cast<float>(innerRadius);
    model[nee::kNeeOuterContour] = static_cast<float>(outerRadius);
    const nee::NeeImage image{shape.width, shape.height, pixels.data()};
    const nee::NeeImage exclusionImage{shape.width, shape.height, exclusion.data()};
    Strip strip{std::vector<NByte>(static_cast<std::size_t>(width) * height, 7),
                std::vector<NByte>(static_cast<std::size_t>(width) * height, 7), N_OK};
    strip.result = nee::NeeNormalizeContours(image, &exclusionImage, model, width, height,
                                        strip.values.data(), strip.mask.data());
    return strip;
  }

  Strip Normalise(NInt width, NInt height) {
    const nee::NeeImage image{shape.width, shape.height, pixels.data()};
    const nee::NeeImage exclusionImage{shape.width, shape.height, exclusion.data()};
    Strip strip{std::vector<NByte>(static_cast<std::size_t>(width) * height, 7),
                std::vector<NByte>(static_cast<std::size_t>(width) * height, 7), N_OK};
    strip.result = nee::NeeNormalizeCircles(image, &exclusionImage, BlockOf(shape.pupil),
                                       BlockOf(shape.iris), width, height, strip.values.data(),
                                       strip.mask.data());
    return strip;
  }

  EyeShape shape;
  std::vector<NByte> pixels;
  std::vector<NByte> exclusion;
};

Strip Normalise(const EyeShape& shape, NInt width, NInt height) {
  return DrawnEye(shape).Normalise(width, height);
}

NInt MaskedInColumn(const Strip& strip, NInt width, NInt height, NInt column) {
  NInt masked = 0;
  for (NInt j = 0; j < height; ++j) masked += strip.mask[j * width + column] == 255 ? 1 : 0;
  return masked;
}

// Every settable Width samples the whole ring, including those whose
// vertical ray an accumulated angle would miss; with an odd Width the one
// column no ray reaches is unusable rather than a usable 0.
TEST(NormalizeCirclesTest, EverySettableWidthSamplesTheWholeRing) {
  constexpr NInt kHeight = 8;
  DrawnEye eye(PlainEye());
  for (NInt width = 64; width <= 1024; ++width) {
    const Strip strip = eye.Normalise(width, kHeight);
    ASSERT_EQ(strip.result, N_OK) << "Width " << width;
    const NInt sampled = width % 2 == 0 ? width : width - 1;
    for (NInt column = 0; column < sampled; ++column) {
      ASSERT_EQ(MaskedInColumn(strip, width, kHeight, column), 0)
          << "Width " << width << " column " << column;
    }
    if (width % 2 != 0) {
      ASSERT_EQ(MaskedInColumn(strip, width, kHeight, width - 1), kHeight) << "Width " << width;
    }
  }
}

TEST(NormalizeCirclesTest, SamplesLieBetweenTheBoundaries) {
  const EyeShape shape = PlainEye();
  const Strip strip = Normalise(shape, 256, 32);
  ASSERT_EQ(strip.result, N_OK);
  const auto [lowest, highest] = std::minmax_element(strip.values.begin(), strip.values.end());
  EXPECT_GE(*lowest, shape.irisLevel - 10);
  EXPECT_LE(*highest, shape.irisLevel + 10);
}

// An iris cut by the image's right edge: the rays towards it lose their
// outer samples, the rays to the left keep all of theirs.
TEST(NormalizeCirclesTest, AnIrisPartlyOutsideTheImageGivesMaskedSamples) {
  EyeShape shape = PlainEye();
  shape.pupil = {250, 140, 30};
  shape.iris = {250, 140, 95};
  const Strip strip = Normalise(shape, 256, 32);
  ASSERT_EQ(strip.result, N_OK);
  // Column 128 looks along +x, column 0 along -x.
  EXPECT_GT(MaskedInColumn(strip, 256, 32, 128), 0);
  EXPECT_EQ(MaskedInColumn(strip, 256, 32, 0), 0);
}

// A pupil centre outside the outer circle leaves rays that never meet it;
// their columns are unusable and nothing is read outside the image.
TEST(NormalizeCirclesTest, RaysThatMissTheOuterCircleAreUnusable) {
  EyeShape shape = PlainEye();
  shape.pupil = {60, 140, 20};
  shape.iris = {200, 140, 60};
  const Strip strip = Normalise(shape, 256, 16);
  ASSERT_EQ(strip.result, N_OK);
  // Looking along -x from the pupil, away from the iris.
  EXPECT_EQ(MaskedInColumn(strip, 256, 16, 0), 16);
}

TEST(NormalizeCirclesTest, ExcludedPixelsMaskTheSamplesThatTouchThem) {
  DrawnEye eye(PlainEye());
  // A band across the ring to the right of the pupil.
  for (int y = 135; y < 145; ++y) {
    for (int x = 200; x < 220; ++x) eye.exclusion[y * eye.shape.width + x] = 1;
  }
  const Strip strip = eye.Normalise(256, 32);
  ASSERT_EQ(strip.result, N_OK);
  EXPECT_GT(MaskedInColumn(strip, 256, 32, 128), 0);
  EXPECT_EQ(MaskedInColumn(strip, 256, 32, 0), 0);
}

TEST(NormalizeCirclesTest, RefusesAMissingExclusionImage) {
  std::vector<NByte> pixels(16), strip(64), mask(64);
  const nee::NeeImage image{4, 4, pixels.data()};
  EXPECT_EQ(nee::NeeNormalizeCircles(image, nullptr, {0, 0, 2, 2}, {0, 0, 4, 4}, 8, 8, strip.data(),
                                mask.data()),
            N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"imageMask is NULL", u"imageMask");
}

// A plain eye with concentric boundaries.
EyeShape ConcentricEye(double x, double y) {
  EyeShape shape = PlainEye();
  shape.pupil = {x, y, 32};
  shape.iris = {x, y, 100};
  return shape;
}

TEST(NormalizeContoursTest, CircularContoursSampleTheRing) {
  DrawnEye eye(ConcentricEye(160, 140));
  const Strip strip = eye.NormaliseContours(32, 100, 256, 32);
  ASSERT_EQ(strip.result, N_OK);
  EXPECT_EQ(strip.mask, std::vector<NByte>(256 * 32));
  // The two rows next to each boundary take in its blurred edge.
  const auto [lowest, highest] =
      std::minmax_element(strip.values.begin() + 2 * 256, strip.values.end() - 2 * 256);
  EXPECT_GE(*lowest, eye.shape.irisLevel - 10);
  EXPECT_LE(*highest, eye.shape.irisLevel + 10);
}

TEST(NormalizeContoursTest, AnIrisPartlyOutsideTheImageGivesMaskedSamples) {
  DrawnEye eye(ConcentricEye(250, 140));
  const Strip strip = eye.NormaliseContours(30, 95, 256, 32);
  ASSERT_EQ(strip.result, N_OK);
  // Column 0 looks along +x, out of the image; column 128 along -x.
  EXPECT_GT(MaskedInColumn(strip, 256, 32, 0), 0);
  EXPECT_EQ(MaskedInColumn(strip, 256, 32, 128), 0);
}

// An excluded pixel masks the cells it would have fed, even though other
// pixels fill them too, and no others.
TEST(NormalizeContoursTest, OneExcludedPixelMasksUpToFourCells) {
  DrawnEye eye(ConcentricEye(160, 140));
  eye.exclusion[140 * eye.shape.width + 220] = 1;
  const Strip strip = eye.NormaliseContours(32, 100, 256, 32);
  ASSERT_EQ(strip.result, N_OK);
  const auto masked = std::count(strip.mask.begin(), strip.mask.end(), 255);
  EXPECT_GE(masked, 1);
  EXPECT_LE(masked, 4);
  EXPECT_EQ(MaskedInColumn(strip, 256, 32, 128), 0);
}

}  // namespace
