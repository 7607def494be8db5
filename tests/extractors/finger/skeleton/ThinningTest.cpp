// Thinning against a direct implementation of the same table written here
// (a copy of the whole image per sub-pass, every row every time), and the
// drawn cases the skeleton must get right.
#include <gtest/gtest.h>

#include <bit>

#include "extractors/finger/binarisation/BinaryTestImages.h"
#include "extractors/finger/drawing/DrawnPrint.h"
#include "finger/skeleton/SkeletonPixels.h"
#include "finger/skeleton/Thinning.h"

namespace fingertest {
namespace {

// Only 0 counts as ridge. The bool promotes to 0 or 1, so the pattern functions can multiply it by
// a bit's weight.
bool Ridge(const TestImage& image, NInt x, NInt y) { return image.At(x, y) == 0; }

// Packs the eight neighbours into one byte, clockwise from the pixel above: above 1, right 4,
// below 16, left 64, the diagonals between them. It reads one pixel in every direction, so (x, y)
// must not lie on the image's edge.
NUInt DirectPattern(const TestImage& image, NInt x, NInt y) {
  return Ridge(image, x, y - 1) * 1 + Ridge(image, x + 1, y - 1) * 2 + Ridge(image, x + 1, y) * 4 +
         Ridge(image, x + 1, y + 1) * 8 + Ridge(image, x, y + 1) * 16 + Ridge(image, x - 1, y + 1) * 32 +
         Ridge(image, x - 1, y) * 64 + Ridge(image, x - 1, y - 1) * 128;
}

// The same ring seen after half a turn: every neighbour takes the weight of the one opposite. A
// pixel with ridge above, above-right and right is 7 in DirectPattern and 112 here. One table thus
// serves both sub-passes, each peeling from the opposite side.
NUInt DirectHalfTurnPattern(const TestImage& image, NInt x, NInt y) {
  return Ridge(image, x + 1, y + 1) * 128 + Ridge(image, x + 1, y) * 64 + Ridge(image, x + 1, y - 1) * 32 +
         Ridge(image, x, y - 1) * 16 + Ridge(image, x - 1, y - 1) * 8 + Ridge(image, x - 1, y) * 4 +
         Ridge(image, x - 1, y + 1) * 2 + Ridge(image, x, y + 1) * 1;
}

// Patterns whose centre pixel may be deleted. The set is not symmetric under the half turn: 124,
// the top row of a thick horizontal ridge, is in it, while 199, the bottom row, is not.
bool InTable(NUInt pattern) {
  static const std::vector<NUInt> kTable = {7,   14,  15,  28,  30,  31,  56,  60,  62,  63,  67,  88,
                                            97,  99,  112, 120, 124, 126, 131, 135, 143, 159, 191, 193,
                                            195, 208, 216, 224, 225, 227, 240, 248, 252, 254};
  return std::find(kTable.begin(), kTable.end(), pattern) != kTable.end();
}

// Thins in place until an iteration deletes nothing or maxIterations is reached. Pixels on the
// outer edge are never visited, as their ring would leave the image.
void DirectThin(TestImage& image, NInt maxIterations) {
  for (NInt iteration = 0; iteration < maxIterations; ++iteration) {
    bool deleted = false;
    for (int subPass = 0; subPass < 2; ++subPass) {
      // Decisions read this copy, so they do not depend on scan order. The second sub-pass must
      // see the first one's deletions, or both sides of a two-pixel-wide ridge would go at once.
      const TestImage before(image);
      for (NUInt y = 1; y + 1 < image.Height(); ++y) {
        for (NUInt x = 1; x + 1 < image.Width(); ++x) {
          if (!Ridge(before, x, y)) continue;
          const NUInt pattern = subPass == 0 ? DirectPattern(before, x, y) : DirectHalfTurnPattern(before, x, y);
          if (InTable(pattern)) {
            image.At(x, y) = 255;
            deleted = true;
          }
        }
      }
    }
    // The flag spans both sub-passes: one idle sub-pass does not end the thinning, since the other
    // may still delete.
    if (!deleted) break;
  }
}

TEST(Thinning, MatchesTheDirectTableOnRandomImages) {
  struct Case {
    NUInt width;
    NUInt height;
    double ridgeChance;
    NInt iterations;
  };
  // The sizes with a 3 leave a single inner column or row, and the case with one iteration checks
  // that the limit is obeyed.
  const Case cases[] = {{37, 29, 0.5, 6}, {64, 48, 0.7, 6}, {50, 50, 0.85, 100}, {3, 40, 0.6, 6}, {40, 3, 0.6, 6},
                        {31, 31, 0.6, 1},  {130, 21, 0.7, 6}};
  std::uint32_t seed = 7;
  for (const Case& c : cases) {
    for (int repeat = 0; repeat < 4; ++repeat) {
      // The seed is raised before use, so the number printed on failure is the one this image was
      // made from.
      TestImage stage = RandomBinary(c.width, c.height, c.ridgeChance, ++seed);
      TestImage direct(stage);
      ASSERT_EQ(nfe::NfeThin(stage.Image(), c.iterations), N_OK);
      DirectThin(direct, c.iterations);
      ASSERT_EQ(Drawing(stage), Drawing(direct)) << c.width << " x " << c.height << " seed " << seed;
    }
  }
}

TEST(Thinning, DrawnRidges) {
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> before;
    std::initializer_list<std::string_view> after;
  };
  // In the second case the upper row (124 inside, 28 and 112 at its ends) goes in the first
  // sub-pass, together with the lower row's ends (7 and 193). The lower row's inner pixels read
  // 199 and stay, which leaves six. In the third case the two inner pixels read 255, which is not
  // in the table either.
  const Case cases[] = {
      {"an isolated pixel stays",
       {".....", "..#..", "....."},
       {".....", "..#..", "....."}},
      {"a two-pixel-wide ridge becomes one pixel wide, a pixel shorter at each end",
       {"..........", ".########.", ".########.", ".........."},
       {"..........", "..........", "..######..", ".........."}},
      {"the outer rows and columns are left alone",
       {"####", "####", "####"},
       {"####", "####", "####"}},
  };
  for (const Case& c : cases) {
    DrawnPrint print = Draw(c.before);
    ASSERT_EQ(nfe::NfeThin(print.binary.Image(), 6), N_OK);
    EXPECT_EQ(Drawing(print.binary), Drawing(c.after)) << c.name;
  }
}

TEST(Thinning, ThickRidgesBecomeOnePixelWide) {
  // No pixel of the result has a 2 x 2 block of ridge around it.
  TestImage image = MakeImage(60, 40, [](NInt x, NInt y) {
    return (y >= 10 && y < 15 && x > 3 && x < 56) || (x >= 28 && x < 33 && y > 3 && y < 36) ? 0 : 255;
  });
  ASSERT_EQ(nfe::NfeThin(image.Image(), 20), N_OK);
  for (NUInt y = 0; y + 1 < image.Height(); ++y) {
    for (NUInt x = 0; x + 1 < image.Width(); ++x) {
      const bool block = Ridge(image, x, y) && Ridge(image, x + 1, y) && Ridge(image, x, y + 1) &&
                         Ridge(image, x + 1, y + 1);
      ASSERT_FALSE(block) << "at " << x << ", " << y << "\n" << Drawing(image);
    }
  }
}

// The expected value is the number of separate ridge runs met going round the ring: 1 | 2 are
// adjacent and make one run, 1 | 8 | 32 make three. A full ring has no change from background to
// ridge, hence 0.
TEST(Thinning, CrossingNumbersOfTheRing) {
  // Bits: a 1, aR 2, r 4, bR 8, b 16, bL 32, l 64, aL 128.
  const std::pair<NUInt, NInt> cases[] = {{0, 0}, {1, 1}, {1 | 16, 2}, {1 | 2, 1}, {1 | 8 | 32, 3}, {255, 0},
                                          {1 | 4 | 16 | 64, 4}};
  for (const auto& [pattern, crossing] : cases) EXPECT_EQ(nfe::kCrossingNumbers[pattern], crossing) << pattern;
}

// The clean-up pixel by pixel: each decision reads the rows above and at
// the pixel as they were, the row below as it is, and the diagonal's
// neighbourhood as it is once the pixel is gone.
void DirectLightCleanup(TestImage& image) {
  const TestImage before(image);
  const NInt width = static_cast<NInt>(image.Width());
  const NInt height = static_cast<NInt>(image.Height());
  // Each row holds the step to a diagonal neighbour, that neighbour's bit, and the bits of the two
  // 4-neighbours beside it.
  constexpr NInt kCorners[4][4] = {{-1, -1, 128, 64 | 1}, {1, -1, 2, 1 | 4}, {1, 1, 8, 4 | 16}, {-1, 1, 32, 16 | 64}};
  for (NInt y = 1; y + 1 < height; ++y) {
    for (NInt x = 1; x + 1 < width; ++x) {
      if (!Ridge(before, x, y)) continue;
      const NUInt pattern = DirectPattern(before, x, y);
      if (std::popcount(pattern) <= 3) continue;
      for (const auto& c : kCorners) {
        if ((pattern & c[2]) == 0 || (pattern & c[3]) != 0) continue;
        const NInt dx = x + c[0];
        const NInt dy = y + c[1];
        // The diagonal needs a full ring of its own inside the image, because its pattern is read
        // below. For a 2 x 2 block's corner with a ridge pixel above-left, the pattern is 156, its
        // complement 99, and with the corner's bits added 227, which is in the table.
        if (dx >= 1 && dy >= 1 && dx + 1 < width && dy + 1 < height &&
            InTable((~pattern & 255) | c[2] | c[3])) {
          image.At(x, y) = 255;
          const NUInt diagonal = DirectPattern(image, dx, dy);
          // A diagonal left with exactly one neighbour is the end of a line that ran into this
          // pixel, so the pixel is put back. With no neighbour left, the deletion stands.
          if (!InTable(diagonal) && std::popcount(diagonal) == 1) image.At(x, y) = 0;
        }
        // Only the first matching corner is tried, even when its deletion was refused or undone.
        break;
      }
    }
  }
}

TEST(LightCleanup, MatchesThePixelByPixelCleanUpOnRandomImages) {
  std::uint32_t seed = 17;
  for (const double ridgeChance : {0.4, 0.55, 0.7}) {
    for (int repeat = 0; repeat < 6; ++repeat) {
      // Widths run from 70 to 135 in steps of 13, so rows end at varied offsets.
      TestImage stage = RandomBinary(70 + 13 * repeat, 40, ridgeChance, ++seed);
      TestImage direct(stage);
      ASSERT_EQ(nfe::NfeLightCleanup(stage.Image()), N_OK);
      DirectLightCleanup(direct);
      ASSERT_EQ(Drawing(stage), Drawing(direct)) << "seed " << seed;
    }
  }
}

TEST(LightCleanup, OpensACornerTheTableAllows) {
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> before;
    std::initializer_list<std::string_view> after;
  };
  const Case cases[] = {
      // P at (2, 2) is the corner of a 2 x 2 block that touches a
      // diagonal neighbour D above-left across the corner.
      {"the corner goes when the diagonal ends there",
       {"......", ".#....", "..##..", "..##..", "......"},
       {"......", ".#....", "...#..", "..##..", "......"}},
      {"the corner stays when the diagonal runs on from it",
       {"#.....", ".#....", "..##..", "..##..", "......"},
       {"#.....", ".#....", "..##..", "..##..", "......"}},
      {"a pixel with three ridge neighbours stays",
       {"......", ".#....", "..##..", "..#...", "......"},
       {"......", ".#....", "..##..", "..#...", "......"}},
  };
  for (const Case& c : cases) {
    DrawnPrint print = Draw(c.before);
    ASSERT_EQ(nfe::NfeLightCleanup(print.binary.Image()), N_OK);
    EXPECT_EQ(Drawing(print.binary), Drawing(c.after)) << c.name;
  }
}

}  // namespace
}  // namespace fingertest
