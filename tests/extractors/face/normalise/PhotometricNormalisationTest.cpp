/*
 * Tests the steps that even out lighting in grey rasters, and the driver that combines them. The
 * slow Reference functions compute each windowed step directly for every pixel, and the library's
 * results must match them byte for byte. Further cases with known numbers pin down rounding, flat
 * input, in-place use and refusals. The PhotometricDriver fixture then builds its expected images
 * from those single steps, always starting from the contrast-stretched raster, so it checks the
 * order, radii and mixing that the driver applies rather than the arithmetic of a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "extractors/face/ExtractionTestSupport.h"
#include "face/normalise/LocalNormalisationValue.h"
#include "face/normalise/PhotometricNormalisation.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace {

using facetest::MakeGrayImage;
using facetest::PixelsOf;
using facetest::RandomPixels;
using Raster = std::vector<uint8_t>;

// A raster of width x height with the window of radius r around each
// pixel, cut at the border, visited pixel by pixel.
struct Window {
  // All four bounds are inclusive, which is why Count adds 1 to each side.
  int left, right, top, bottom;
  // Counts only pixels inside the raster, so averages near the border divide by less: with radius
  // 4 a corner of a 151 x 151 raster has 5 x 5 = 25 pixels, an inner pixel 81.
  int Count() const { return (right - left + 1) * (bottom - top + 1); }
};

// Expects (x, y) inside the raster and r of at least 0; the window then holds at least the pixel
// itself, and Count is never 0 as a divisor.
Window WindowAround(int x, int y, int width, int height, int r) {
  return {std::max(x - r, 0), std::min(x + r, width - 1), std::max(y - r, 0),
          std::min(y + r, height - 1)};
}

// Hands over pixel values row by row without their positions. The width is that of the whole
// raster, needed to step from row to row, not that of the window.
template <typename Visit>
void ForEachWindowPixel(const Window& w, int width, const Raster& pixels, Visit visit) {
  for (int y = w.top; y <= w.bottom; ++y) {
    for (int x = w.left; x <= w.right; ++x) visit(pixels[y * width + x]);
  }
}

// Local histogram equalisation straight from its definition.
Raster ReferenceLocalHistEq(const Raster& src, int width, int height, int r) {
  // Results go to a separate raster because later windows still have to read the original pixels.
  Raster out(src.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int v = src[y * width + x];
      const Window w = WindowAround(x, y, width, height, r);
      long below = 0, equal = 0;
      ForEachWindowPixel(w, width, src, [&](int p) {
        below += p < v;
        // The pixel itself is counted here, so equal is at least 1.
        equal += p == v;
      });
      // The rank of the pixel in its window, with half of its equals counted as below it. The
      // halving is an integer division: a value that occurs once adds 0, and a flat window of 25
      // gives 255 x 12 / 25 = 122.4, stored as 122.
      out[y * width + x] =
          static_cast<uint8_t>(static_cast<double>(255 * (below + equal / 2)) / w.Count() + 0.5);
    }
  }
  return out;
}

// Local normalisation straight from its definition.
Raster ReferenceLocalNormalisation(const Raster& src, int width, int height, int r) {
  Raster out(src.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Window w = WindowAround(x, y, width, height, r);
      long sum = 0, squares = 0;
      ForEachWindowPixel(w, width, src, [&](int p) {
        sum += p;
        squares += p * p;
      });
      // Dividing by a double keeps the fraction of the mean.
      const double n = w.Count(), mean = sum / n;
      const double sd = std::sqrt(std::max(squares / n - mean * mean, 0.0));
      const int pixel = src[y * width + x];
      // Truncation comes before the 128 is added, so it works towards the middle grey from both
      // sides: an offset of -1.5 becomes 127, while truncating the sum 126.5 would give 126. The
      // clamp has to come before the narrowing to a byte, which would wrap larger values.
      out[y * width + x] =
          sd == 0 ? 128
                  : static_cast<uint8_t>(std::clamp(
                        std::trunc(std::sqrt(128 / sd) * (pixel - mean)) + 128, 0.0, 255.0));
    }
  }
  return out;
}

// The self-quotient image with global equalisation straight from its
// definition.
Raster ReferenceSqi(const Raster& src, int width, int height, int r) {
  std::vector<double> quotients(src.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Window w = WindowAround(x, y, width, height, r);
      long sum = 0;
      ForEachWindowPixel(w, width, src, [&](int p) { sum += p; });
      // An integer division, unlike the mean in the local normalisation: a sum of 5 over 9 pixels
      // blurs to 0, and the next line then sets the quotient to 1 instead of dividing by it.
      const long blurred = sum / w.Count();
      quotients[y * width + x] = blurred == 0 ? 1.0 : src[y * width + x] / double(blurred);
    }
  }
  const auto [low, high] = std::minmax_element(quotients.begin(), quotients.end());
  Raster levels(src.size());
  for (std::size_t i = 0; i < src.size(); ++i) {
    levels[i] = static_cast<uint8_t>((quotients[i] - *low) * (255 / (*high - *low)) + 0.5);
  }
  Raster out(src.size());
  for (std::size_t i = 0; i < src.size(); ++i) {
    // Ranks against the whole raster, not a window, so all levels must be computed before this
    // loop starts. The brightest level has every pixel at or below it and therefore maps to 255.
    const long atOrBelow = std::count_if(levels.begin(), levels.end(),
                                         [&](uint8_t t) { return t <= levels[i]; });
    out[i] = static_cast<uint8_t>(static_cast<double>(atOrBelow * 255) / src.size() + 0.5);
  }
  return out;
}

using Step = NResult (*)(NUInt, NUInt, NByte*, NByte*, NInt);

// Takes the raster by value because a step wants a writable source; the caller's pixels stay as
// they were and can be given to the reference afterwards.
Raster RunStep(Step step, Raster src, int width, int height, int r) {
  Raster out(src.size());
  EXPECT_EQ(step(width, height, src.data(), out.data(), r), N_OK);
  return out;
}

// The sliding windows agree with direct computation at every pixel, for
// radii from a single pixel to windows larger than the raster.
TEST(PhotometricSteps, LocalStepsMatchDirectComputationOnRandomRasters) {
  // One seeded generator serves all cases in turn, so the rasters are repeatable, but adding or
  // reordering cases changes the pixels of those that follow.
  std::mt19937 rng(4122);
  struct Case {
    int width, height, radius;
  };
  // Radius 30 on 37 x 23 spans all rows everywhere but all columns only for x from 6 to 30, so
  // windows are cut on one side, or on both. The last two cases are a single column and a single
  // row.
  const Case cases[] = {{151, 151, 0}, {151, 151, 1}, {151, 151, 4}, {151, 151, 9},
                        {37, 23, 4},   {37, 23, 30},  {1, 9, 2},     {12, 1, 200}};
  for (const Case c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", radius " << c.radius);
    const Raster src = RandomPixels(rng, std::size_t(c.width) * c.height);
    EXPECT_EQ(RunStep(NlePhnLocalHistEq, src, c.width, c.height, c.radius),
              ReferenceLocalHistEq(src, c.width, c.height, c.radius));
    EXPECT_EQ(RunStep(NlePhnLocalNormalization, src, c.width, c.height, c.radius),
              ReferenceLocalNormalisation(src, c.width, c.height, c.radius));
  }
}

TEST(PhotometricSteps, SelfQuotientImageMatchesDirectComputation) {
  std::mt19937 rng(5030);
  // Radius 60 exceeds both sides of the raster, so there each pixel is divided by the same overall
  // mean.
  for (const int r : {0, 2, 4, 60}) {
    SCOPED_TRACE(r);
    // Dark pixels make blurred values of 0 whose quotient is 1.
    const Raster src = RandomPixels(rng, 41 * 29, 0, 40);
    EXPECT_EQ(RunStep(NlePhnSqiGlobalHistEq, src, 41, 29, r), ReferenceSqi(src, 41, 29, r));
  }
}

TEST(PhotometricSteps, StretchSpreadsTheLevelsBetweenTheDarkestAndBrightestPercent) {
  // 25600 pixels, every level 100 times: 1% is 256 pixels, reached at level
  // 2 from below and at 253 from above.
  Raster src(25600);
  // The first 256 pixels hold the levels 0 to 255 in order, which lets the loop below read the
  // result for a level at out[level].
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i % 256);
  Raster out(src.size());
  ASSERT_EQ(NlePhnStretchContrast(160, 160, src.data(), out.data()), N_OK);
  for (int level = 0; level < 256; ++level) {
    // Level 2 maps to 0 and level 253 to 255. Levels outside run past the range and are clamped:
    // 255 gives 253 x 255 / 251 = 257.03, and 0 gives -2.03. Rounding is half away from zero.
    const double stretched = (level - 2) * (255.0 / 251);
    const int expected = std::clamp(static_cast<int>(std::copysign(std::fabs(stretched) + 0.5, stretched)), 0, 255);
    EXPECT_EQ(out[level], expected) << level;
  }
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[253], 255);
}

// One grey level apart from a few pixels: the darkest and brightest
// percent meet, and the raster goes on unchanged instead of leaving the
// destination unwritten.
TEST(PhotometricSteps, StretchOfANearConstantRasterCopiesTheSource) {
  // One percent of 400 pixels is 4, and a single outlier on either side does not reach it, so both
  // limits fall on level 77.
  Raster src(400, 77);
  src[5] = 10;
  src[300] = 200;
  // The fill value differs from every source pixel, so a pixel left unwritten fails the
  // comparison.
  Raster out(src.size(), 0xCD);
  ASSERT_EQ(NlePhnStretchContrast(20, 20, src.data(), out.data()), N_OK);
  EXPECT_EQ(out, src);
}

// All quotients equal: every level is 0, which equalises to 255, instead
// of NaN levels from 255 / (qmax - qmin).
TEST(PhotometricSteps, SelfQuotientImageOfAUniformRasterIsWhite) {
  // Level 0 blurs to 0 and takes the fixed quotient of 1, while 90 / 90 gives 1 by division; both
  // must end the same.
  for (const uint8_t level : {0, 90}) {
    Raster src(30 * 20, level);
    EXPECT_EQ(RunStep(NlePhnSqiGlobalHistEq, src, 30, 20, 4), Raster(src.size(), 255)) << int(level);
  }
}

TEST(PhotometricSteps, LocalNormalisationOfKnownWindows) {
  // Five pixels in one window for every pixel: mean 10, deviation 2. The
  // pixel 4 above the mean gives trunc(8 x 4) + 128, those 1 below
  // trunc(8 x -1) + 128.
  EXPECT_EQ(RunStep(NlePhnLocalNormalization, {14, 9, 9, 9, 9}, 5, 1, 4),
            (Raster{160, 120, 120, 120, 120}));
  // A flat window has deviation 0 and gives the middle grey 128, whatever its level.
  EXPECT_EQ(RunStep(NlePhnLocalNormalization, Raster(12, 33), 4, 3, 1), Raster(12, 128));
  // Far from the mean the value clamps.
  EXPECT_EQ(RunStep(NlePhnLocalNormalization, {255, 0, 0, 0, 0, 0, 0, 0, 0}, 9, 1, 8)[0], 255);
}

// A variance that rounds below zero would take the square root of a
// negative number; the window is flat instead.
TEST(PhotometricSteps, LocalNormalisationTreatsANegativeVarianceAsFlat) {
  // sum 3, squares 2, count 2: Q / n - m^2 = 1 - 2.25.
  EXPECT_EQ(nle::LocalNormalisationValue(0, {3, 2, 2}), 128);
  // The pixels 0 and 255 lie on either side of the mean of 1.5, so the result does not depend on
  // the pixel.
  EXPECT_EQ(nle::LocalNormalisationValue(255, {3, 2, 2}), 128);
}

TEST(PhotometricSteps, LocalHistEqOfTheOnlyDarkestAndOnlyBrightestPixel) {
  // A 5 x 5 raster with radius 2 around its centre: n = 25 for the centre.
  for (const auto& [centre, expected] : {std::pair{0, 0}, std::pair{255, 245}}) {
    Raster src(25, 100);
    src[12] = static_cast<uint8_t>(centre);
    EXPECT_EQ(RunStep(NlePhnLocalHistEq, src, 5, 5, 2)[12], expected) << centre;
  }
  // The brightest pixel has 24 below it, and its own count of 1 halves to 0, so it reaches 244.8 +
  // 0.5, cut to 245, and not 255.
  EXPECT_EQ(245, static_cast<int>(255.0 * 24 / 25 + 0.5));
}

// Without a destination, the stretch works in place and the other steps
// replace the source with their result.
TEST(PhotometricSteps, WithoutADestinationTheResultReplacesTheSource) {
  std::mt19937 rng(17);
  const Raster src = RandomPixels(rng, 19 * 13, 40, 180);
  for (const Step step : {NlePhnSqiGlobalHistEq, NlePhnLocalHistEq, NlePhnLocalNormalization}) {
    Raster inPlace = src;
    ASSERT_EQ(step(19, 13, inPlace.data(), nullptr, 3), N_OK);
    // A windowed step that overwrote pixels it still had to read would differ here from the run
    // with two buffers.
    EXPECT_EQ(inPlace, RunStep(step, src, 19, 13, 3));
  }
  Raster inPlace = src, out(src.size());
  Raster copy = src;
  ASSERT_EQ(NlePhnStretchContrast(19, 13, copy.data(), out.data()), N_OK);
  ASSERT_EQ(NlePhnStretchContrast(19, 13, inPlace.data(), nullptr), N_OK);
  EXPECT_EQ(inPlace, out);
}

TEST(PhotometricSteps, RefuseANullSourceAndANegativeRadius) {
  uint8_t pixel = 0;
  EXPECT_EQ(NlePhnStretchContrast(1, 1, nullptr, &pixel), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pSrc is NULL", u"pSrc");
  EXPECT_EQ(NlePhnLocalHistEq(1, 1, nullptr, &pixel, 1), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pSrc is NULL", u"pSrc");
  // The self-quotient step names its argument blurRadius, the local normalisation radius; the
  // expected texts differ accordingly.
  EXPECT_EQ(NlePhnSqiGlobalHistEq(1, 1, &pixel, &pixel, -1), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_OUT_OF_RANGE, u"blurRadius is out of range", u"blurRadius");
  EXPECT_EQ(NlePhnLocalNormalization(1, 1, &pixel, &pixel, -2), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_OUT_OF_RANGE, u"radius is out of range", u"radius");
  // A raster without pixels needs none.
  EXPECT_EQ(NlePhnLocalHistEq(0, 5, nullptr, nullptr, 4), N_OK);
}

// The driver on a random face-sized image, against the single steps.
class PhotometricDriver : public testing::Test {
 protected:
  static constexpr NUInt kSide = 151;

  // Runs before each test with the same seed, so all tests see the same face. The row stride
  // equals the width, because the driver refuses padded rows.
  void SetUp() override {
    std::mt19937 rng(151);
    pixels_ = RandomPixels(rng, kSide * kSide, 30, 200);
    source_ = MakeGrayImage(kSide, kSide, pixels_, kSide);
    destination_ = MakeGrayImage(kSide, kSide, Raster(kSide * kSide, 0xCD), kSide);
    stretched_ = Raster(pixels_.size());
    NlePhnStretchContrast(kSide, kSide, pixels_.data(), stretched_.data());
  }

  // Leaves its output in destination_, which Result reads; call it first.
  NResult Normalise(const NleExtractParams& params) {
    return NleNormalizePhotometric(source_.get(), &params, destination_.get());
  }
  // The default settings with the summing mode and the three steps chosen.
  static NleExtractParams Steps(bool summing, bool sqi, bool lhe, bool ln) {
    NleExtractParams params = facetest::DefaultExtractParams();
    params.SumPhotometricNormalizations = summing;
    params.UsePhnSqiWithGlobalHistEq = sqi;
    params.UsePhnLocalHistEq = lhe;
    params.UsePhnLocalNormalization = ln;
    return params;
  }
  Raster Result() const { return PixelsOf(destination_.get()); }
  // The default radius of 4 has to agree with the radii in DefaultExtractParams, since several
  // tests leave those unchanged and compare with it.
  Raster Apply(Step step, const Raster& input, int radius = 4) const {
    return RunStep(step, input, kSide, kSide, radius);
  }

  Raster pixels_;
  // The contrast-stretched pixels_, which are what the driver's first step receives.
  Raster stretched_;
  facetest::ImagePtr source_;
  facetest::ImagePtr destination_;
};

TEST_F(PhotometricDriver, ByDefaultEveryPixelIsTheRoundedMeanOfTheThreeSteps) {
  ASSERT_EQ(Normalise(facetest::DefaultExtractParams()), N_OK);
  const Raster sqi = Apply(NlePhnSqiGlobalHistEq, stretched_);
  const Raster lhe = Apply(NlePhnLocalHistEq, stretched_);
  const Raster ln = Apply(NlePhnLocalNormalization, stretched_);
  Raster expected(sqi.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Adding 1 before dividing by 3 rounds to nearest: a sum of 5 gives 2, a sum of 4 gives 1. The
    // sum is an int, and its largest value, 766 / 3, still fits a byte as 255.
    expected[i] = static_cast<uint8_t>((sqi[i] + lhe[i] + ln[i] + 1) / 3);
  }
  EXPECT_EQ(Result(), expected);
}

TEST_F(PhotometricDriver, ChainedTheStepsFollowEachOther) {
  NleExtractParams params = Steps(false, true, true, true);
  // Three different radii, so that a radius passed to the wrong step shows in the result.
  params.PhnSqiBlurRadius = 3;
  params.PhnLocalHistEqRadius = 5;
  params.PhnLocalNormalizationRadius = 2;
  ASSERT_EQ(Normalise(params), N_OK);
  EXPECT_EQ(Result(), Apply(NlePhnLocalNormalization,
                            Apply(NlePhnLocalHistEq, Apply(NlePhnSqiGlobalHistEq, stretched_, 3), 5),
                            2));
}

TEST_F(PhotometricDriver, OneStepSummedIsThatStep) {
  ASSERT_EQ(Normalise(Steps(true, false, false, true)), N_OK);
  // The mean of one step must add no rounding term; the 1 used for three steps would raise each
  // value here by one.
  EXPECT_EQ(Result(), Apply(NlePhnLocalNormalization, stretched_));
}

TEST_F(PhotometricDriver, WithEveryStepOffChainedGivesTheStretchedFace) {
  ASSERT_EQ(Normalise(Steps(false, false, false, false)), N_OK);
  EXPECT_EQ(Result(), stretched_);
}

// The fixed pair: LHE of the current image, then the mean of it and of its
// LN, halved by a shift.
TEST_F(PhotometricDriver, TheSumOfLheAndLnFollowsTheSelfQuotientImage) {
  NleExtractParams params = Steps(false, true, true, true);
  params.UsePhnSumOfLheAndLN = 1;
  ASSERT_EQ(Normalise(params), N_OK);
  const Raster lhe = Apply(NlePhnLocalHistEq, Apply(NlePhnSqiGlobalHistEq, stretched_));
  const Raster ln = Apply(NlePhnLocalNormalization, lhe);
  Raster expected(lhe.size());
  // The shift rounds down, so 2 and 3 give 2, unlike the rounded mean of the summing mode.
  // Although all three steps are switched on, the pair stands in for the separate LHE and LN
  // steps, which do not run a second time.
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = (lhe[i] + ln[i]) >> 1;
  EXPECT_EQ(Result(), expected);
}

TEST_F(PhotometricDriver, SummingNothingOrTheFixedPairIsNotImplemented) {
  // The default settings use the summing mode, where the fixed pair is refused; chained, the same
  // flag works.
  NleExtractParams pair = facetest::DefaultExtractParams();
  pair.UsePhnSumOfLheAndLN = 1;
  for (const NleExtractParams& params : {Steps(true, false, false, false), pair}) {
    EXPECT_EQ(Normalise(params), N_E_NOT_IMPLEMENTED);
    EXPECT_LAST_ERROR(N_E_NOT_IMPLEMENTED, u"Operation is not implemented", u"");
  }
}

TEST_F(PhotometricDriver, RefusesBadArguments) {
  const NleExtractParams params = facetest::DefaultExtractParams();
  const auto narrower = MakeGrayImage(kSide - 1, kSide, Raster((kSide - 1) * kSide), kSide - 1);
  // One spare byte per row. The steps take a width and height but no stride, so they can only walk
  // rows that follow each other directly.
  const auto paddedSource = MakeGrayImage(kSide, kSide, pixels_, kSide + 1);
  const auto paddedDestination = MakeGrayImage(kSide, kSide, pixels_, kSide + 1);
  HNImage rgb = nullptr;
  ASSERT_EQ(NImageCreate(NPF_RGB24, kSide, kSide, kSide * 3, 0, 0, &rgb), N_OK);
  const facetest::ImagePtr rgbOwner(rgb);
  NleExtractParams negative = params;
  // The error expected for this names radius, not the settings field, just as a step called
  // directly reports it.
  negative.PhnLocalHistEqRadius = -1;

  struct Case {
    const char* name;
    HNImage source;
    const NleExtractParams* params;
    HNImage destination;
    NResult code;
    const char16_t* message;
    const char16_t* param;
  };
  const HNImage src = source_.get(), dst = destination_.get();
  const Case cases[] = {
      {"null source", nullptr, &params, dst, N_E_ARGUMENT_NULL, u"pImageSrc is NULL", u"pImageSrc"},
      {"null params", src, nullptr, dst, N_E_ARGUMENT_NULL, u"pParams is NULL", u"pParams"},
      {"null destination", src, &params, nullptr, N_E_ARGUMENT_NULL, u"pImageDst is NULL",
       u"pImageDst"},
      {"sizes differ", src, &params, narrower.get(), N_E_ARGUMENT,
       u"Source and destination images must have the same width and height", u""},
      {"padded source", paddedSource.get(), &params, dst, N_E_ARGUMENT, u"pImageSrc is invalid",
       u"pImageSrc"},
      {"padded destination", src, &params, paddedDestination.get(), N_E_ARGUMENT,
       u"pImageDst is invalid", u"pImageDst"},
      {"colour source", rgb, &params, dst, N_E_ARGUMENT, u"pImageSrc is invalid", u"pImageSrc"},
      {"negative radius", src, &negative, dst, N_E_ARGUMENT_OUT_OF_RANGE, u"radius is out of range",
       u"radius"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NleNormalizePhotometric(c.source, c.params, c.destination), c.code);
    EXPECT_LAST_ERROR(c.code, c.message, c.param);
  }
}

TEST_F(PhotometricDriver, AFailedAllocationLeavesNothingBehind) {
  // The defaults sum all three steps, so a call that succeeds passes through each of them.
  const NleExtractParams params = facetest::DefaultExtractParams();
  testsupport::EveryAllocationFails([&] { return Normalise(params); }, [] {});
}

}  // namespace
