// The image steps of eye location: integer rescaling, sampling a turned
// rectangle, and the radial symmetry transform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "extractors/face/EyeTestSupport.h"
#include "face/locate/ImageScaling.h"
#include "face/locate/RadialSymmetry.h"
#include "face/locate/RotatedPatch.h"
#include "face/locate/ScaledSource.h"

namespace {

using facetest::DrawImage;
using facetest::ImagePtr;
using facetest::MakeGrayImage;
using facetest::PixelsOf;

// 5 x 3 levels whose 2 x 2 blocks have means with a fraction of one half.
const std::vector<uint8_t> kSmall = {0, 10, 20, 30, 40, 1, 3, 5, 7, 9, 100, 101, 102, 103, 104};

TEST(EyeImageScaling, EnlargesByRepetitionReducesByRoundedBlockMeansAndClonesAtOne) {
  std::vector<uint8_t> tripled;
  for (NUInt y = 0; y < 9; ++y) {
    for (NUInt x = 0; x < 15; ++x) tripled.push_back(kSmall[(y / 3) * 5 + x / 3]);
  }
  struct Case {
    const char* name;
    double size;
    double target;
    double scale;
    NUInt width;
    NUInt height;
    std::vector<uint8_t> pixels;
  };
  const Case cases[] = {
      {"three times larger", 20, 73, 3.0, 15, 9, tripled},
      {"half: the fifth column and third row are dropped", 200, 73, 0.5, 2, 1, {4, 16}},
      {"equal lengths", 73, 73, 1.0, 5, 3, kSmall},
      {"a factor of one below the target", 50, 73, 1.0, 5, 3, kSmall},
      {"a factor of one above the target", 100, 73, 1.0, 5, 3, kSmall},
  };
  const ImagePtr source = MakeGrayImage(5, 3, kSmall);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HNImage hScaled = nullptr;
    double scale = 0.0;
    ASSERT_EQ(NleScaleImage(source.get(), &hScaled, &scale, c.size, c.target), N_OK);
    const ImagePtr scaled(hScaled);
    EXPECT_EQ(scale, c.scale);
    NUInt width = 0, height = 0;
    NImageGetWidth(hScaled, &width);
    NImageGetHeight(hScaled, &height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(PixelsOf(hScaled), c.pixels);
  }
}

TEST(EyeImageScaling, RefusesLengthsWithoutAFactorAndImagesOfOtherPixelWidths) {
  const ImagePtr source = MakeGrayImage(5, 3, kSmall);
  HNImage hWide = nullptr;
  ASSERT_EQ(NImageCreate(NPF_RGB24, 4, 4, 0, 0, 0, &hWide), N_OK);
  const ImagePtr wide(hWide);
  HNImage hScaled = nullptr;
  double scale = 0.0;
  facetest::ExpectRefusals({
      {"size 0", [&] { return NleScaleImage(source.get(), &hScaled, &scale, 0.0, 73.0); }, -12,
       u"size is out of range", u"size"},
      {"negative target", [&] { return NleScaleImage(source.get(), &hScaled, &scale, 20.0, -1.0); },
       -12, u"target is out of range", u"target"},
      {"colour image", [&] { return NleScaleImage(wide.get(), &hScaled, &scale, 20.0, 73.0); }, -10,
       u"pImage is invalid", u"pImage"},
  });
  EXPECT_EQ(hScaled, nullptr);
}

// What the eye steps sample in place of a scaled image is that image: an
// enlargement read through the magnified view, a reduction built.
TEST(EyeImageScaling, TheSampledSourceReadsAsTheScaledImage) {
  const ImagePtr source = MakeGrayImage(5, 3, kSmall);
  for (const double size : {20.0, 50.0, 73.0, 200.0}) {
    SCOPED_TRACE(testing::Message() << "size " << size);
    HNImage hScaled = nullptr;
    double scale = 0.0;
    ASSERT_EQ(NleScaleImage(source.get(), &hScaled, &scale, size, 73.0), N_OK);
    const ImagePtr scaled(hScaled);
    nle::ScaledSource sampled{};
    ASSERT_EQ(nle::ScaleForSampling(source.get(), size, 73.0, &sampled), N_OK);
    EXPECT_EQ(sampled.scale, scale);
    const nle::MagnifiedRaster& view = sampled.raster;
    std::vector<uint8_t> pixels;
    for (NUInt y = 0; y < view.Height(); ++y) {
      for (NUInt x = 0; x < view.Width(); ++x) pixels.push_back(view.At(x, y));
    }
    EXPECT_EQ(pixels, PixelsOf(hScaled));
  }
}

// The patch of pSource with the given centre, angle and half sizes.
std::vector<uint8_t> Patch(HNImage hSource, NInt cx, NInt cy, float angle, NInt a, NInt b,
                           NUInt width, NUInt height) {
  const ImagePtr patch = MakeGrayImage(width, height, std::vector<uint8_t>(width * height, 7));
  EXPECT_EQ(NleSampleRotatedPatch(hSource, cx, cy, angle, a, b, patch.get()), N_OK);
  return PixelsOf(patch.get());
}

TEST(EyeRotatedPatch, AnUnturnedPatchOfUnitStepsIsACropAndAQuarterTurnReadsColumnsAsRows) {
  std::mt19937 rng(38);
  const std::vector<uint8_t> pixels = facetest::RandomPixels(rng, 40 * 30);
  const ImagePtr source = MakeGrayImage(40, 30, pixels);
  const auto at = [&](NUInt x, NUInt y) { return pixels[y * 40 + x]; };

  const std::vector<uint8_t> upright = Patch(source.get(), 20, 15, 0.0f, 8, 5, 16, 10);
  const std::vector<uint8_t> turned = Patch(source.get(), 20, 15, 90.0f, 8, 5, 16, 10);
  for (NUInt i = 0; i < 10; ++i) {
    for (NUInt j = 0; j < 16; ++j) {
      SCOPED_TRACE(testing::Message() << "patch pixel " << j << ", " << i);
      EXPECT_EQ(upright[i * 16 + j], at(12 + j, 10 + i));
      // Turned clockwise, the patch's rows run up the source's columns; the
      // float angle leaves a fraction that the truncation may take a level
      // off.
      EXPECT_NEAR(turned[i * 16 + j], at(25 - i, 7 + j), 1);
    }
  }
}

TEST(EyeRotatedPatch, SamplesWithoutFourNeighboursInsideReadZero) {
  const ImagePtr source = DrawImage(4, 3, [](NUInt, NUInt) { return 200; });
  EXPECT_EQ(Patch(source.get(), 2, 1, 0.0f, 2, 0, 4, 1), (std::vector<uint8_t>{200, 200, 200, 0}));
  EXPECT_EQ(Patch(source.get(), 1, 1, 0.0f, 2, 0, 4, 1), (std::vector<uint8_t>{0, 200, 200, 200}));
  EXPECT_EQ(Patch(source.get(), 2, 2, 0.0f, 2, 0, 4, 1), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(Patch(source.get(), -50, 1, 0.0f, 2, 0, 4, 1), (std::vector<uint8_t>{0, 0, 0, 0}));
}

struct Symmetry {
  NInt x = -1;
  NInt y = -1;
  NLong value = -1;
};

Symmetry RadialSymmetryOf(HNImage hPatch, NInt minRadius, NInt maxRadius) {
  Symmetry found;
  EXPECT_EQ(NleRadialSymmetry(hPatch, minRadius, maxRadius, &found.x, &found.y, &found.value),
            N_OK);
  return found;
}

TEST(EyeRadialSymmetry, FindsTheCentreOfADarkDiscOfTheVotingRadii) {
  struct Case {
    double cx;
    double cy;
    double radius;
  };
  const Case cases[] = {{31, 20, 10}, {24, 19, 11}, {38, 23, 12}, {30.5, 21.5, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "disc of radius " << c.radius << " at " << c.cx << ", "
                                    << c.cy);
    const ImagePtr patch = DrawImage(63, 42, [&](NUInt x, NUInt y) {
      return std::hypot(x - c.cx, y - c.cy) <= c.radius ? 40 : 180;
    });
    const Symmetry found = RadialSymmetryOf(patch.get(), 10, 12);
    EXPECT_LE(std::fabs(found.x - c.cx), 1.0);
    EXPECT_LE(std::fabs(found.y - c.cy), 1.0);
    EXPECT_GT(found.value, 200000);
  }
}

TEST(EyeRadialSymmetry, AFlatPatchHasNoVotesAndGlintsAreClippedInPlace) {
  const ImagePtr flat = DrawImage(20, 10, [](NUInt, NUInt) { return 255; });
  const Symmetry found = RadialSymmetryOf(flat.get(), 10, 12);
  EXPECT_EQ(found.x, 0);
  EXPECT_EQ(found.y, 0);
  EXPECT_EQ(found.value, 0);
  EXPECT_EQ(PixelsOf(flat.get()), std::vector<uint8_t>(200, 220));
}

// Columns of 220, 220, 0, 0, ... give every pixel a horizontal gradient of
// 880, whose squares vote at every radius along the row: a column in the
// middle gets 200 votes of 774400 from radii 1 to 200, and the 15 voting
// entries of a 5 x 5 window sum to more than 2^31.
TEST(EyeRadialSymmetry, VoteSumsBeyondThirtyTwoBitsAreExact) {
  const ImagePtr stripes = DrawImage(420, 5, [](NUInt x, NUInt) { return x % 4 < 2 ? 220 : 0; });
  const Symmetry found = RadialSymmetryOf(stripes.get(), 1, 200);
  // The first row's window is cut to 4 rows: its mean is the 15 entries'
  // sum over 20.
  constexpr NLong kVote = 880 * 880;
  EXPECT_EQ(found.value, 15 * 200 * kVote / 20);
  EXPECT_EQ(found.y, 1);
}

}  // namespace
