#include <gtest/gtest.h>

#include <vector>

#include "iris/normalisation/Normalisation.h"

namespace {

struct InterlaceCase {
  int evenLevel;
  int oddLevel;
  bool smoothed;
};

class DeinterlaceTest : public testing::TestWithParam<InterlaceCase> {};

// Even rows at one level and odd rows at another: the mean difference
// decides, and a smoothed odd row takes its neighbours' mean.
TEST_P(DeinterlaceTest, SmoothsOddRowsFromAMeanDifferenceOfTen) {
  constexpr NInt kWidth = 7;
  constexpr NInt kHeight = 6;
  std::vector<NByte> pixels(kWidth * kHeight);
  for (NInt y = 0; y < kHeight; ++y) {
    for (NInt x = 0; x < kWidth; ++x) {
      const int level = y % 2 == 0 ? GetParam().evenLevel : GetParam().oddLevel;
      pixels[y * kWidth + x] = static_cast<NByte>(level);
    }
  }
  const std::vector<NByte> before = pixels;
  nee::NeeDeinterlace(nee::NeeImage{kWidth, kHeight, pixels.data()});
  for (NInt y = 0; y < kHeight; ++y) {
    // The last odd row has no row below it and keeps its pixels.
    const bool replaced = GetParam().smoothed && y % 2 == 1 && y < kHeight - 1;
    for (NInt x = 0; x < kWidth; ++x) {
      EXPECT_EQ(pixels[y * kWidth + x], replaced ? GetParam().evenLevel : before[y * kWidth + x])
          << "row " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, DeinterlaceTest,
                         testing::Values(InterlaceCase{100, 109, false},
                                         InterlaceCase{100, 110, true},
                                         InterlaceCase{110, 100, true},
                                         InterlaceCase{50, 50, false}));

TEST(DeinterlaceTest, LeavesImagesOfFewerThanThreeRows) {
  std::vector<NByte> pixels{0, 0, 200, 200};
  nee::NeeDeinterlace(nee::NeeImage{2, 2, pixels.data()});
  EXPECT_EQ(pixels, (std::vector<NByte>{0, 0, 200, 200}));
}

}  // namespace
