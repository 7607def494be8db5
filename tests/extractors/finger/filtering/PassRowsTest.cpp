// The SSE2 kernels around a filtering pass against their scalar twins, bit
// for bit: the widened source row in both slots (with nothing written past
// the row), the orientations chosen for every pixel, and an adaptive level
// pass over every pair of level and orientation bytes, with its two flags
// found in the vector part of a row and in its tail alike.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "finger/filtering/PassRows.h"

namespace fingertest {
namespace {

constexpr nfe::SourceWord kGuard = 0xBEEF;

TEST(PassRows, WidenedRowsEqualScalarRowsInBothSlots) {
  std::mt19937 random(511);
  for (const NULong width : {0ul, 1ul, 15ul, 16ul, 17ul, 40ul, 203ul}) {
    std::vector<NByte> row(width);
    for (NByte& pixel : row) pixel = static_cast<NByte>(random());
    std::vector<nfe::SourceWord> scalar(2 * (width + 1), kGuard), sse2(2 * (width + 1), kGuard);
    nfe::WidenTwiceScalar(row.data(), width, scalar.data(), scalar.data() + width + 1);
    nfe::WidenTwiceSse2(row.data(), width, sse2.data(), sse2.data() + width + 1);
    EXPECT_EQ(scalar, sse2) << "width " << width;
    EXPECT_EQ(sse2[width], kGuard) << "width " << width;
    EXPECT_EQ(sse2.back(), kGuard) << "width " << width;
  }
}

TEST(PassRows, EveryPixelChoiceEqualsScalarForEveryByte) {
  // Every byte, then a tail the vector part leaves to the scalar one.
  std::vector<NByte> orientations(256 + 7);
  for (std::size_t x = 0; x < orientations.size(); ++x) orientations[x] = static_cast<NByte>(x * 37);
  std::vector<NInt> scalar(orientations.size()), sse2(orientations.size());
  nfe::ChooseEveryPixelScalar(orientations.data(), orientations.size(), scalar.data());
  nfe::ChooseEveryPixelSse2(orientations.data(), orientations.size(), sse2.data());
  EXPECT_EQ(scalar, sse2);
}

TEST(PassRows, LevelPassEqualsScalarForEveryLevelAndOrientation) {
  const NULong width = 256 * 256 + 9;
  std::vector<NByte> orientations(width), levels(width);
  for (NULong x = 0; x < width; ++x) {
    levels[x] = static_cast<NByte>(x);
    orientations[x] = static_cast<NByte>(x >> 8);
  }
  std::vector<NByte> scalarLevels(levels), sse2Levels(levels);
  std::vector<NInt> scalar(width), sse2(width);
  const nfe::LevelPass expected = nfe::ChooseLevelPassScalar(orientations.data(), scalarLevels.data(), width,
                                                              scalar.data());
  const nfe::LevelPass pass = nfe::ChooseLevelPassSse2(orientations.data(), sse2Levels.data(), width, sse2.data());
  EXPECT_EQ(scalar, sse2);
  EXPECT_EQ(scalarLevels, sse2Levels);
  EXPECT_EQ(pass.filtered, expected.filtered);
  EXPECT_EQ(pass.left, expected.left);
}

TEST(PassRows, LevelPassFlagsComeFromAnyPixel) {
  // Rows of level 0 (bits above the level set) with at most one pixel of
  // level 1 or 2, in the vector part or in the tail.
  struct Case {
    NByte level;
    NULong at;
    bool filtered;
    bool left;
  };
  const NULong width = 37;
  const Case cases[] = {
      {0, 0, false, false}, {1, 3, true, false}, {1, 35, true, false}, {2, 20, true, true}, {2, 36, true, true},
  };
  for (const Case& c : cases) {
    std::vector<NByte> orientations(width, 200);
    for (const bool vector : {false, true}) {
      std::vector<NByte> levels(width, 0xF8);
      levels[c.at] = static_cast<NByte>(0xF8 | c.level);
      std::vector<NInt> chosen(width);
      const nfe::LevelPass pass =
          vector ? nfe::ChooseLevelPassSse2(orientations.data(), levels.data(), width, chosen.data())
                 : nfe::ChooseLevelPassScalar(orientations.data(), levels.data(), width, chosen.data());
      EXPECT_EQ(pass.filtered, c.filtered) << "level " << int{c.level} << " at " << c.at << (vector ? ", SSE2" : "");
      EXPECT_EQ(pass.left, c.left) << "level " << int{c.level} << " at " << c.at << (vector ? ", SSE2" : "");
      EXPECT_EQ(chosen[c.at], c.filtered ? 200 & 127 : nfe::kNoFilter);
    }
  }
}

}  // namespace
}  // namespace fingertest
