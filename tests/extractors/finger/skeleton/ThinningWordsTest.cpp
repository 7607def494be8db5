// The thinning decisions on words of ridge bits against the table read
// pixel by pixel, and the SSE2 kernel's against the scalar twin's: the
// same pixels deleted in both sub-passes, on random
// binary rows of several ridge shares (so that every neighbourhood pattern
// occurs) and of widths across several words, the packed words against
// the pixels they stand for, the pixels erased by their words, and the
// light clean-up's corner pixels.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

#include "finger/skeleton/SkeletonPixels.h"
#include "finger/skeleton/ThinningWords.h"

namespace fingertest {
namespace {

bool Bit(const std::vector<nfe::RidgeWord>& words, NULong x) {
  return (words[x / nfe::kWordPixels] >> (x % nfe::kWordPixels) & 1) != 0;
}

TEST(ThinningWords, DeleteWhatTheTableDeletesPixelByPixel) {
  std::mt19937 random(103);
  for (NULong width = 1; width <= 200; ++width) {
    for (const NUInt ridgeShare : {10u, 50u, 90u}) {
      std::vector<std::vector<NByte>> rows(3, std::vector<NByte>(width));
      for (auto& row : rows) {
        // Background is any value but 0.
        for (NByte& pixel : row) pixel = random() % 100 < ridgeShare ? nfe::kRidgePixel : 1 + random() % 255;
      }
      // A word of noise before each row and up to two after, which the
      // SSE2 kernel reads and must not heed.
      const NULong count = nfe::WordsOf(width);
      std::vector<std::vector<nfe::RidgeWord>> words(3, std::vector<nfe::RidgeWord>(count + 3, ~0ull));
      for (int r = 0; r < 3; ++r) {
        for (nfe::RidgeWord& word : words[r]) word = random() * 0x9E3779B97F4A7C15ull;
        nfe::PackRidgeRow(rows[r].data(), width, words[r].data() + 1);
        const std::vector<nfe::RidgeWord> packed(words[r].begin() + 1, words[r].begin() + 1 + count);
        for (NULong x = 0; x < count * nfe::kWordPixels; ++x)
          ASSERT_EQ(Bit(packed, x), x < width && rows[r][x] == nfe::kRidgePixel) << "width " << width << " at " << x;
      }
      const nfe::ThinningWords around{words[0].data() + 1, words[1].data() + 1, words[2].data() + 1};
      for (const int subPass : {0, 1}) {
        std::vector<nfe::RidgeWord> deleted(count, ~0ull);
        const bool any = nfe::ThinRowWordsScalar(around, width, subPass, deleted.data());
        bool expectedAny = false;
        for (NULong x = 0; x < count * nfe::kWordPixels; ++x) {
          bool expected = false;
          if (x >= 1 && x + 1 < width && nfe::IsRidge(rows[1][x])) {
            const NUInt pattern = nfe::PatternOfRows(rows[0].data(), rows[1].data(), rows[2].data(),
                                                     static_cast<NUInt>(x));
            expected = nfe::kThinningTable[subPass == 0 ? pattern : nfe::HalfTurn(pattern)];
          }
          expectedAny = expectedAny || expected;
          ASSERT_EQ(Bit(deleted, x), expected) << "width " << width << ", sub-pass " << subPass << " at " << x;
        }
        EXPECT_EQ(any, expectedAny) << "width " << width << ", sub-pass " << subPass;
        // The SSE2 twin, bit for bit, its words past the row clear.
        std::vector<nfe::RidgeWord> paired(nfe::PairedWordsOf(width), ~0ull);
        EXPECT_EQ(nfe::ThinRowWordsSse2(around, width, subPass, paired.data()), any) << "width " << width;
        deleted.resize(paired.size(), 0);
        ASSERT_EQ(paired, deleted) << "width " << width << ", sub-pass " << subPass;
      }
    }
  }
}

TEST(ThinningWords, EraseExactlyThePixelsOfTheBits) {
  std::mt19937_64 random(107);
  for (NULong width = 1; width <= 200; ++width) {
    std::vector<NByte> row(width);
    for (NByte& pixel : row) pixel = static_cast<NByte>(random());
    std::vector<nfe::RidgeWord> erased(nfe::WordsOf(width));
    for (nfe::RidgeWord& word : erased) word = random() & random();
    // The bits past the row are clear, as in a packed row.
    if (width % nfe::kWordPixels != 0) erased.back() &= (nfe::RidgeWord{1} << (width % nfe::kWordPixels)) - 1;
    const std::vector<NByte> before = row;
    nfe::EraseRidgePixels(erased.data(), width, row.data());
    for (NULong x = 0; x < width; ++x)
      ASSERT_EQ(row[x], Bit(erased, x) ? nfe::kBackgroundPixel : before[x]) << "width " << width << " at " << x;
  }
}

// Whether the pattern's ridge ring touches a diagonal neighbour whose two
// 4-neighbours beside it are background: aL, aR, bR, bL with their sides.
bool TouchesACorner(NUInt pattern) {
  constexpr NUInt kCorners[4][2] = {{128, 64 | 1}, {2, 1 | 4}, {8, 4 | 16}, {32, 16 | 64}};
  for (const auto& corner : kCorners) {
    if ((pattern & corner[0]) != 0 && (pattern & corner[1]) == 0) return true;
  }
  return false;
}

TEST(ThinningWords, CornerPixelsAreThoseTheCleanUpLooksAt) {
  std::mt19937 random(113);
  for (NULong width = 1; width <= 200; ++width) {
    for (const NUInt ridgeShare : {30u, 50u, 70u}) {
      std::vector<std::vector<NByte>> rows(3, std::vector<NByte>(width));
      std::vector<std::vector<nfe::RidgeWord>> words(3, std::vector<nfe::RidgeWord>(nfe::WordsOf(width)));
      for (int r = 0; r < 3; ++r) {
        for (NByte& pixel : rows[r]) pixel = random() % 100 < ridgeShare ? nfe::kRidgePixel : nfe::kBackgroundPixel;
        nfe::PackRidgeRow(rows[r].data(), width, words[r].data());
      }
      std::vector<nfe::RidgeWord> corners(nfe::WordsOf(width), ~0ull);
      nfe::CornerPixelWords({words[0].data(), words[1].data(), words[2].data()}, width, corners.data());
      for (NULong x = 0; x < nfe::WordsOf(width) * nfe::kWordPixels; ++x) {
        bool expected = false;
        if (x >= 1 && x + 1 < width && nfe::IsRidge(rows[1][x])) {
          const NUInt pattern =
              nfe::PatternOfRows(rows[0].data(), rows[1].data(), rows[2].data(), static_cast<NUInt>(x));
          expected = std::popcount(pattern) > 3 && TouchesACorner(pattern);
        }
        ASSERT_EQ(Bit(corners, x), expected) << "width " << width << " at " << x;
      }
    }
  }
}

}  // namespace
}  // namespace fingertest
