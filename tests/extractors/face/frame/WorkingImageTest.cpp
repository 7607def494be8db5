#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "extractors/face/ExtractionTestSupport.h"
#include "face/frame/WorkingImage.h"

namespace {

using facetest::MakeGrayImage;
using facetest::PixelsOf;

NleFaceParams Settings(bool deinterlace, bool stretchContrast) {
  NleFaceParams params{};
  params.Deinterlace = deinterlace;
  params.StretchContrast = stretchContrast;
  return params;
}

// The working image's pixels; the input's must be unchanged.
std::vector<uint8_t> Prepare(NUInt width, NUInt height, const std::vector<uint8_t>& pixels,
                             const NleFaceParams& params, NUInt factor = 1) {
  const auto image = MakeGrayImage(width, height, pixels);
  nle::WorkingImage working;
  EXPECT_EQ(working.Prepare(image.get(), params, factor), N_OK);
  EXPECT_EQ(PixelsOf(image.get()), pixels) << "the caller's pixels changed";
  return PixelsOf(working.Get());
}

TEST(WorkingImage, ReductionFactorFollowsTheSmallestScale) {
  const struct {
    float minScale;
    NUInt factor;
  } cases[] = {{1.0f, 1},        {3.99f, 1}, {3.9999998f, 2}, {4.0f, 2},
               {4.0000005f, 2},  {5.9f, 3},  {6.0f, 4},       {-1.0f, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(nle::DownscaleFactor(c.minScale), c.factor) << c.minScale;
  }
}

TEST(WorkingImage, ReductionAveragesWholeBlocksWithRounding) {
  // 7 x 4 reduced by 3: one row of two blocks; the last column and row drop.
  std::vector<uint8_t> pixels(28, 255);
  for (int i = 0; i < 3; ++i) {
    pixels[i * 7 + 0] = 0;
    pixels[i * 7 + 1] = 1;
    pixels[i * 7 + 2] = 3;
    pixels[i * 7 + 3] = 10;
  }
  // (0 + 1 + 3) x 3 = 12 -> (12 + 4) / 9 = 1; (10 + 255 + 255) x 3 -> 173.
  EXPECT_EQ(Prepare(7, 4, pixels, Settings(false, false), 3), (std::vector<uint8_t>{1, 173}));

  // Factors 2 and 4, whose block areas are powers of two: a half rounds up.
  // Blocks of 2 x 2 with sums 2, 1, 6 and 1020 give 1, 0, 2 and 255; the
  // whole 4 x 4 block sums 1029, (1029 + 8) / 16 = 64.
  const std::vector<uint8_t> square = {0, 1,   0,   1,    //
                                       1, 0,   0,   0,    //
                                       1, 2,   255, 255,  //
                                       1, 2,   255, 255};
  EXPECT_EQ(Prepare(4, 4, square, Settings(false, false), 2),
            (std::vector<uint8_t>{1, 0, 2, 255}));
  EXPECT_EQ(Prepare(4, 4, square, Settings(false, false), 4), (std::vector<uint8_t>{64}));
}

TEST(WorkingImage, ReductionOfAnImageSmallerThanTheFactorFails) {
  const auto image = MakeGrayImage(2, 8, std::vector<uint8_t>(16, 0));
  nle::WorkingImage working;
  EXPECT_EQ(working.Prepare(image.get(), Settings(false, false), 3), N_E_ARGUMENT_OUT_OF_RANGE);
}

TEST(WorkingImage, DeinterlacingReplacesOddRowsThatHaveARowBelow) {
  const struct {
    NUInt height;
    std::vector<uint8_t> rows;
  } cases[] = {
      {5, {10, 0, 21, 0, 40}},
      {4, {10, 0, 21, 0}},
      {2, {10, 0}},
  };
  const std::vector<std::vector<uint8_t>> expected = {
      {10, 16, 21, 31, 40}, {10, 16, 21, 0}, {10, 0}};
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    SCOPED_TRACE(cases[c].height);
    std::vector<uint8_t> pixels, wanted;
    for (NUInt y = 0; y < cases[c].height; ++y) {
      pixels.insert(pixels.end(), 3, cases[c].rows[y]);
      wanted.insert(wanted.end(), 3, expected[c][y]);
    }
    EXPECT_EQ(Prepare(3, cases[c].height, pixels, Settings(true, false)), wanted);
  }
}

TEST(WorkingImage, ContrastStretchSpreadsTheLevelsBetweenTheClippedEnds) {
  // 1000 pixels: the dark end clips 3.49 pixels, the bright end 10.47.
  std::vector<uint8_t> pixels(1000, 100);
  pixels[0] = pixels[1] = pixels[2] = 10;
  pixels[3] = 20;
  for (int i = 4; i < 15; ++i) pixels[i] = 250;
  pixels[15] = 150;
  // low = 21 (one above level 20, where four pixels reach 3.49), high = 249
  // (one below level 250, whose eleven pixels reach 10.47).
  const auto stretched = Prepare(40, 25, pixels, Settings(false, true));
  const double factor = 255.0 / (249 - 21);
  EXPECT_EQ(stretched[0], 0);
  EXPECT_EQ(stretched[3], 0);
  EXPECT_EQ(stretched[4], 255);
  EXPECT_EQ(stretched[15], static_cast<uint8_t>((150 - 21) * factor + 0.5));
  EXPECT_EQ(stretched[16], static_cast<uint8_t>((100 - 21) * factor + 0.5));
}

TEST(WorkingImage, ContrastStretchOfDegenerateHistograms) {
  const struct {
    const char* name;
    std::vector<uint8_t> pixels;
    uint8_t level;
  } cases[] = {
      // high = low - 2, factor -127.5: (v - (v + 1)) x -127.5 rounds to 128.
      {"a uniform image", std::vector<uint8_t>(64, 77), 128},
      // Levels v and v + 2 give high = low: nothing to spread, all 0.
      {"two levels two apart", [] {
         std::vector<uint8_t> p(64, 100);
         std::fill(p.begin(), p.begin() + 32, 102);
         return p;
       }(),
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Prepare(8, 8, c.pixels, Settings(false, true)),
              std::vector<uint8_t>(64, c.level));
  }
}

TEST(WorkingImage, StepsApplyInOrderToOneCopy) {
  // Deinterlaced, reduced by 2, then stretched: rows 0 and 2 are 0 and 200,
  // row 1 becomes 100, and the reduced rows 50 and 200 stretch to 0 and 255.
  std::vector<uint8_t> pixels;
  for (const uint8_t level : {0, 255, 200, 200}) pixels.insert(pixels.end(), 4, level);
  EXPECT_EQ(Prepare(4, 4, pixels, Settings(true, true), 2),
            (std::vector<uint8_t>{0, 0, 255, 255}));
}

}  // namespace
