/*
 * Holds the bad-area mask against brute-force counts. NfeBadAreaMask sets bit 0x80 in place on
 * orientations whose window has too few coherent pixels, spares those near singular points, and
 * gives the mean coherence of the unmarked pixels as quality. The first two tests run it whole,
 * without points and with one core; the last calls the row helper for singular points directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "extractors/finger/TestImages.h"
#include "finger/orientation/BadArea.h"

namespace fingertest {
namespace {

// A record read in place: only its singular-point lists matter here.
struct SingularRecord {
  NFRecord record{};
  NFCore core{};

  SingularRecord() = default;
  SingularRecord(uint16_t x, uint16_t y) : core{x, y, -1} {
    // The record points at this object's own core, so a copy would still refer to the original's.
    record.Cores.Items = &core;
    record.Cores.Count = 1;
  }
};

TEST(BadArea, RunningCountsEqualDirectCountsForEveryWindowSize) {
  const TestImage coherences = RandomImage(36, 25, 13);
  const TestImage orientations = MakeImage(36, 25, [](NInt x, NInt y) { return (x + y) % 128; });
  const SingularRecord none;
  for (NInt radius = 0; radius <= 32; ++radius) {
    TestImage marked(orientations);
    NByte quality = 0;
    ASSERT_EQ(nfe::NfeBadAreaMask(marked.Image(), coherences.Image(), none.record, {radius, 128, 0},
                                  &quality),
              N_OK);
    NLong sum = 0;
    NLong count = 0;
    const NInt side = 2 * radius + 1;
    for (NInt y = 0; y < 25; ++y) {
      for (NInt x = 0; x < 36; ++x) {
        NInt coherent = 0;
        for (NInt j = std::max(0, y - radius); j <= std::min(24, y + radius); ++j) {
          for (NInt i = std::max(0, x - radius); i <= std::min(35, x + radius); ++i)
            coherent += coherences.At(i, j) > 128 ? 1 : 0;
        }
        // Windows are cut at the border but judged against their full area. At radius 1 the limit
        // is 9 / 2 = 4, so five coherent pixels are needed, and a corner, with four pixels in its
        // window, is marked in any case.
        const bool usable = coherent > side * side / 2;
        ASSERT_EQ(marked.At(x, y), orientations.At(x, y) | (usable ? 0 : 0x80))
            << "radius " << radius << " at " << x << "," << y;
        if (usable) {
          sum += coherences.At(x, y);
          ++count;
        }
      }
    }
    // From radius 21 on, half the window area (43 * 43 / 2 = 924) exceeds the image's 900 pixels,
    // so nothing is usable and quality must be 0.
    EXPECT_EQ(quality, count == 0 ? 0 : sum / count) << "radius " << radius;
  }
}

TEST(BadArea, OnlyTheSurroundingsOfSingularPointsSurviveFullThreshold) {
  const TestImage coherences = RandomImage(30, 20, 2);
  {
    // No byte exceeds 255, so the coherence test marks every pixel; the initial 77 shows that
    // quality is still written.
    TestImage orientations(30, 20, 5);
    NByte quality = 77;
    ASSERT_EQ(nfe::NfeBadAreaMask(orientations.Image(), coherences.Image(), SingularRecord().record,
                                  {3, 255, 5}, &quality),
              N_OK);
    EXPECT_EQ(orientations.Pixels(), TestImage(30, 20, 5 | 0x80).Pixels());
    EXPECT_EQ(quality, 0);
  }
  TestImage orientations(30, 20, 5);
  const SingularRecord core(10, 8);
  NByte quality = 0;
  ASSERT_EQ(nfe::NfeBadAreaMask(orientations.Image(), coherences.Image(), core.record, {3, 255, 3},
                                &quality),
            N_OK);
  NLong sum = 0;
  NLong count = 0;
  for (NInt y = 0; y < 20; ++y) {
    for (NInt x = 0; x < 30; ++x) {
      // The distance test is strict: (12,10) at 8 survives, (13,8) at 9 is marked. All 25
      // surviving pixels lie inside the image, so count is not zero below.
      const bool near = (x - 10) * (x - 10) + (y - 8) * (y - 8) < 9;
      EXPECT_EQ(orientations.At(x, y), near ? 5 : 5 | 0x80) << x << "," << y;
      if (near) {
        sum += coherences.At(x, y);
        ++count;
      }
    }
  }
  EXPECT_EQ(quality, sum / count);
}

// The marks of each row against the distance of every pixel to every point:
// cores, deltas and double cores, inside, on and outside the image, for
// radii from none to past the image, a negative one counting as its size.
TEST(BadArea, NearSingularPointMarksEqualTheDistanceTestPixelByPixel) {
  constexpr NInt kWidth = 41;
  constexpr NInt kHeight = 23;
  NFCore cores[] = {{3, 4, -1}, {40, 22, -1}, {20, 11, -1}};
  // Points outside can still reach in: y = 30 is 8 rows below the last row, so radius 8 misses and
  // 13 does not. Only 100000 reaches x = 65535.
  NFDelta deltas[] = {{0, 30, -1, -1, -1}, {65535, 5, -1, -1, -1}};
  NFDoubleCore doubleCores[] = {{55, 12}};
  NFRecord record{};
  record.Cores.Items = cores;
  record.Cores.Count = 3;
  record.Deltas.Items = deltas;
  record.Deltas.Count = 2;
  record.DoubleCores.Items = doubleCores;
  record.DoubleCores.Count = 1;
  const auto near = [&](NInt radius, NInt x, NInt y) {
    // Taken in 64 bits, since 100000 squared is 10^10. Squaring turns -7 into 49, and radius 0
    // matches nothing, not even the point itself.
    const NLong r2 = NLong{radius} * radius;
    const auto within = [&](NLong px, NLong py) { return (px - x) * (px - x) + (py - y) * (py - y) < r2; };
    return std::any_of(std::begin(cores), std::end(cores), [&](const NFCore& p) { return within(p.X, p.Y); }) ||
           std::any_of(std::begin(deltas), std::end(deltas), [&](const NFDelta& p) { return within(p.X, p.Y); }) ||
           std::any_of(std::begin(doubleCores), std::end(doubleCores),
                       [&](const NFDoubleCore& p) { return within(p.X, p.Y); });
  };
  for (const NInt radius : {0, 1, 2, 5, 8, 13, -7, 60, 100000}) {
    for (NInt y = 0; y < kHeight; ++y) {
      // The 9 is neither result, so an entry left unwritten fails.
      std::vector<NByte> marks(kWidth, 9);
      nfe::NfeMarkNearSingularPoints(radius, record, y, kWidth, marks.data());
      for (NInt x = 0; x < kWidth; ++x)
        ASSERT_EQ(marks[x], near(radius, x, y) ? 1 : 0) << "radius " << radius << " at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace fingertest
