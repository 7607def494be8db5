/*
 * Checks the face quality measures by comparing them with slow counterparts computed here and with
 * tables of expected values. Flat neighbourhoods and sharpness are recomputed pixel by pixel over
 * random images, with some rows padded by a stride wider than the image. The conversions from
 * measure to byte are checked at fixed points, and the combined call on uniform, noisy and
 * hundred-level images. The last test covers refused arguments. Random generators have fixed
 * seeds, so a failing image comes back on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "extractors/face/ExtractionTestSupport.h"
#include "face/quality/FaceQuality.h"
#include "support/ErrorTestSupport.h"

namespace {

using facetest::ImagePtr;
using facetest::MakeGrayImage;
using facetest::RandomPixels;
using Raster = std::vector<uint8_t>;

using facetest::kNormalisedSide;

// Runs the combined measurement. It uses EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value; the zeroed details keep the result defined if the call fails.
NleFaceQualityDetails QualityOf(HNImage image) {
  NleFaceQualityDetails details{};
  EXPECT_EQ(NleComputeFaceQuality(image, &details), N_OK);
  return details;
}

// The order is count, constants, sharpness, overall, and the expected lists below rely on it.
// Widening to int makes gtest compare and print plain numbers.
auto Bytes(const NleFaceQualityDetails& d) {
  return std::vector<int>{d.CountQuality, d.ConstantsQuality, d.SharpnessQuality, d.OverallQuality};
}

// Flat pixels straight from the definition: the most frequent level of the
// 9 x 9 neighbourhood, cut at the border, covers at least (m + 1) / 2 of it.
NULong ReferenceFlatCount(const Raster& pixels, int width, int height) {
  NULong flat = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int counts[256] = {};
      int m = 0;
      // The window is clipped, not padded, so m varies: 81 well inside a large image, 25 at its
      // corner, 9 in the middle of a one-pixel-wide column.
      for (int v = std::max(y - 4, 0); v <= std::min(y + 4, height - 1); ++v) {
        for (int u = std::max(x - 4, 0); u <= std::min(x + 4, width - 1); ++u) {
          ++counts[pixels[v * width + u]];
          ++m;
        }
      }
      const int f = *std::max_element(counts, counts + 256);
      // Integer arithmetic avoids rounding. With m = 81 the level needs 41 pixels; with m = 30 it
      // needs 16, so exactly half is not enough. A single pixel (m = 1, f = 1) counts as flat.
      flat += f * 100 >= 50 * (m + 1) ? 1 : 0;
    }
  }
  return flat;
}

// Noise with flat rectangles of random size and level laid over it.
Raster PatchyPixels(std::mt19937& rng, int width, int height, int levels) {
  Raster pixels = RandomPixels(rng, std::size_t(width) * height, 0, levels - 1);
  std::uniform_int_distribution<int> x(0, width - 1), y(0, height - 1), side(1, 14), level(0, levels - 1);
  // One patch per 60 pixels, rounded down: 380 for 151 x 151, one for 9 x 9, and none for 1 x 30
  // or 25 x 1, which stay pure noise. Later patches overwrite earlier ones.
  for (int patch = 0; patch < width * height / 60; ++patch) {
    const int left = x(rng), top = y(rng), w = side(rng), h = side(rng);
    const auto value = static_cast<uint8_t>(level(rng));
    // Patches start inside the image but may run past its right or bottom edge, so both ends are
    // cut.
    for (int v = top; v < std::min(top + h, height); ++v) {
      for (int u = left; u < std::min(left + w, width); ++u) pixels[v * width + u] = value;
    }
  }
  return pixels;
}

TEST(FaceQuality, FlatNeighbourhoodCountMatchesADirectCount) {
  std::mt19937 rng(4105);
  struct Case {
    int width, height, levels;
    NUInt stride;
  };
  // Few levels make majorities in noise too; padded rows are read through
  // the stride.
  const Case cases[] = {{151, 151, 256, 151}, {151, 151, 3, 156}, {40, 17, 2, 40},
                        {9, 9, 2, 12},        {1, 30, 2, 4},      {25, 1, 3, 25},
                        {1, 1, 1, 1}};
  for (const Case c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.levels << " levels");
    // The generator runs on between rounds and cases, so each round draws new pixels. Adding or
    // reordering cases changes the images of those after it.
    for (int round = 0; round < 3; ++round) {
      const Raster pixels = PatchyPixels(rng, c.width, c.height, c.levels);
      const ImagePtr image = MakeGrayImage(c.width, c.height, pixels, c.stride);
      NULong flat = 0;
      ASSERT_EQ(NleCountConstantAreas(image.get(), &flat), N_OK);
      // The reference reads the tightly packed pixels while the image may have padded rows, so a
      // stride mistaken for the width would show as a different count.
      EXPECT_EQ(flat, ReferenceFlatCount(pixels, c.width, c.height));
    }
  }
}

TEST(FaceQuality, SharpnessIsTheMeanDeviationFromTheBlockMeans) {
  std::mt19937 rng(3);
  const Raster pixels = RandomPixels(rng, 30 * 20);
  double sum = 0;
  for (int y = 1; y < 19; ++y) {
    for (int x = 1; x < 29; ++x) {
      int block = 0;
      for (int v = y - 1; v <= y + 1; ++v) {
        for (int u = x - 1; u <= x + 1; ++u) block += pixels[v * 30 + u];
      }
      // The block mean includes the pixel itself. The comparison below is exact, so keep the
      // multiplication by 1.0 / 9.0 and the row by row summation: dividing by 9 or adding in
      // another order can change the last bits.
      sum += std::fabs(pixels[y * 30 + x] - block * (1.0 / 9.0));
    }
  }
  const ImagePtr image = MakeGrayImage(30, 20, pixels, 33);
  double sharpness = 0;
  ASSERT_EQ(NleMeasureSharpness(image.get(), &sharpness), N_OK);
  // Only the 28 x 18 = 504 interior pixels add to the sum, yet the divisor is all 30 * 20 = 600
  // pixels.
  EXPECT_EQ(sharpness, sum / 600);
  // Images one or two pixels high (or wide) have no interior.
  for (const auto& [w, h] : {std::pair{30, 1}, std::pair{30, 2}, std::pair{2, 30}}) {
    const ImagePtr thin = MakeGrayImage(w, h, RandomPixels(rng, w * h));
    ASSERT_EQ(NleMeasureSharpness(thin.get(), &sharpness), N_OK);
    EXPECT_EQ(sharpness, 0.0) << w << " x " << h;
  }
}

TEST(FaceQuality, MeasuresBecomeBytes) {
  // The conversions work from the number passed in, not from these pixels: the image is all zeros,
  // yet the cases reach 255. Its size matters for the flat count, which is judged as a share of
  // 10000 pixels.
  const ImagePtr image = MakeGrayImage(100, 100, Raster(100 * 100));
  struct CountCase {
    NInt levels;
    int quality;
  };
  for (const CountCase c : {CountCase{0, 255}, {1, 0}, {64, 0}, {100, 82}, {128, 128}, {256, 255}}) {
    // Starts at 1, a value no case expects, so a call that leaves the output unwritten fails.
    NByte quality = 1;
    ASSERT_EQ(NleCountQualityFromCount(image.get(), c.levels, &quality), N_OK);
    EXPECT_EQ(quality, c.quality) << c.levels << " levels";
  }
  // Of 10000 pixels: none flat gives 256 clamped, 8% 128, 16% or more 0.
  struct FlatCase {
    NULong flat;
    int quality;
  };
  // These points fit 256 minus 16 per percent, truncated and held to 0..255: 850 flat is 8.5%,
  // giving 256 - 136 = 120, and 1 flat gives 255.84, so 255.
  for (const FlatCase c : {FlatCase{0, 255}, {800, 128}, {1600, 0}, {10000, 0}, {1, 255}, {850, 120}}) {
    NByte quality = 1;
    ASSERT_EQ(NleConstantsQualityFromCount(image.get(), c.flat, &quality), N_OK);
    EXPECT_EQ(quality, c.quality) << c.flat << " flat";
  }
  struct SharpnessCase {
    double sharpness;
    int quality;
  };
  // The points fit two slopes: from 0 at 0.5 to 128 at 1, then more gently to 256 at 4, clamped to
  // 255. Sharpness 2 gives 128 + 128 / 3 = 170.67, truncated to 170.
  for (const SharpnessCase c : {SharpnessCase{0, 0}, {0.5, 0}, {0.75, 64}, {1, 128}, {2, 170},
                                {4, 255}, {4.01, 255}, {1000, 255}}) {
    NByte quality = 1;
    ASSERT_EQ(NleSharpnessQualityFromSharpness(image.get(), c.sharpness, &quality), N_OK);
    EXPECT_EQ(quality, c.quality) << "sharpness " << c.sharpness;
  }
}

// One level, every neighbourhood flat and no deviation from the block means: each measure gives 0,
// and so does the overall value.
TEST(FaceQuality, AUniformFaceIsWorthNothing) {
  const ImagePtr image =
      MakeGrayImage(kNormalisedSide, kNormalisedSide,
                    Raster(kNormalisedSide * kNormalisedSide, 128), kNormalisedSide);
  EXPECT_EQ(Bytes(QualityOf(image.get())), (std::vector<int>{0, 0, 0, 0}));
}

// Noise over every level: all 256 present, no level covers half a
// neighbourhood, and the pixels stand far from their block means.
TEST(FaceQuality, NoiseOverEveryLevelIsPerfect) {
  std::mt19937 rng(256);
  Raster pixels = RandomPixels(rng, kNormalisedSide * kNormalisedSide);
  // Random drawing alone does not guarantee every level, so the first 256 pixels are set to one of
  // each.
  for (int level = 0; level < 256; ++level) pixels[level] = static_cast<uint8_t>(level);
  const ImagePtr image = MakeGrayImage(kNormalisedSide, kNormalisedSide, pixels, kNormalisedSide);
  EXPECT_EQ(Bytes(QualityOf(image.get())), (std::vector<int>{255, 255, 255, 255}));
}

// A hundred levels give CountQuality 82, below the default threshold of 128
// though the other measures are perfect.
TEST(FaceQuality, AHundredLevelsAreTooFew) {
  std::mt19937 rng(100);
  Raster pixels = RandomPixels(rng, kNormalisedSide * kNormalisedSide, 0, 99);
  // Doubling spreads the values over 0..198 but keeps them distinct, so the number of levels stays
  // at a hundred.
  for (auto& p : pixels) p = static_cast<uint8_t>(p * 2);
  const ImagePtr image = MakeGrayImage(kNormalisedSide, kNormalisedSide, pixels, kNormalisedSide);
  EXPECT_EQ(Bytes(QualityOf(image.get())), (std::vector<int>{82, 255, 255, 82}));
}

TEST(FaceQuality, RefusesNullArgumentsAndImagesOfOtherPixelWidths) {
  const ImagePtr image = MakeGrayImage(2, 2, {1, 2, 3, 4});
  HNImage rgb = nullptr;
  ASSERT_EQ(NImageCreate(NPF_RGB24, 2, 2, 0, 0, 0, &rgb), N_OK);
  // Takes ownership of the colour image so that it is released when the test ends; rgb remains a
  // plain handle for the calls below.
  const ImagePtr rgbOwner(rgb);
  const HNImage gray = image.get();
  NleFaceQualityDetails details{};
  NInt count = 0;
  NULong flat = 0;
  double sharpness = 0;
  NByte quality = 0;

  // Each row gives a label, the call, the expected status, the error message and the name of the
  // refused argument. A null pointer and a colour image are told apart by status:
  // N_E_ARGUMENT_NULL against N_E_ARGUMENT. The lambdas capture the locals above by reference.
  facetest::ExpectRefusals({
      {"quality: image", [&] { return NleComputeFaceQuality(nullptr, &details); },
       N_E_ARGUMENT_NULL, u"pImage is NULL", u"pImage"},
      {"quality: details", [&] { return NleComputeFaceQuality(gray, nullptr); }, N_E_ARGUMENT_NULL,
       u"pFaceQualityDetails is NULL", u"pFaceQualityDetails"},
      {"quality: colour", [&] { return NleComputeFaceQuality(rgb, &details); }, N_E_ARGUMENT,
       u"pImage is invalid", u"pImage"},
      {"levels: image", [&] { return NleCountGrayLevels(nullptr, &count); }, N_E_ARGUMENT_NULL,
       u"pImage is NULL", u"pImage"},
      {"levels: count", [&] { return NleCountGrayLevels(gray, nullptr); }, N_E_ARGUMENT_NULL,
       u"pCount is NULL", u"pCount"},
      {"levels quality", [&] { return NleCountQualityFromCount(gray, 3, nullptr); },
       N_E_ARGUMENT_NULL, u"pQuality is NULL", u"pQuality"},
      {"flat: image", [&] { return NleCountConstantAreas(nullptr, &flat); }, N_E_ARGUMENT_NULL,
       u"pImage is NULL", u"pImage"},
      {"flat: count", [&] { return NleCountConstantAreas(gray, nullptr); }, N_E_ARGUMENT_NULL,
       u"pConsts is NULL", u"pConsts"},
      {"flat: colour", [&] { return NleCountConstantAreas(rgb, &flat); }, N_E_ARGUMENT,
       u"pImage is invalid", u"pImage"},
      {"flat quality", [&] { return NleConstantsQualityFromCount(nullptr, 3, &quality); },
       N_E_ARGUMENT_NULL, u"pImage is NULL", u"pImage"},
      {"sharpness: image", [&] { return NleMeasureSharpness(nullptr, &sharpness); },
       N_E_ARGUMENT_NULL, u"pImage is NULL", u"pImage"},
      {"sharpness: value", [&] { return NleMeasureSharpness(gray, nullptr); }, N_E_ARGUMENT_NULL,
       u"pSharpness is NULL", u"pSharpness"},
      {"sharpness quality", [&] { return NleSharpnessQualityFromSharpness(gray, 1, nullptr); },
       N_E_ARGUMENT_NULL, u"pQuality is NULL", u"pQuality"},
  });
}

}  // namespace
