// The search for pixels of chosen crossing numbers: the SSE2 kernel against
// its scalar twin on random rows (every neighbourhood occurs), and the walk
// against a pixel-by-pixel one, with visits that change the rows ahead.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "finger/skeleton/CrossingRows.h"

namespace fingertest {
namespace {

// Three skeleton rows of a width and the orientation row of the middle one.
struct Rows {
  std::vector<std::vector<NByte>> pixels;
  std::vector<NByte> orientations;

  Rows(std::mt19937& random, NULong width, NUInt ridgeShare) : pixels(3, std::vector<NByte>(width)), orientations(width) {
    for (auto& row : pixels) {
      // Background is any value but 0.
      for (NByte& pixel : row) pixel = random() % 100 < ridgeShare ? nfe::kRidgePixel : 1 + random() % 255;
    }
    for (NByte& orientation : orientations) orientation = static_cast<NByte>(random());
  }

  nfe::CrossingRows View(bool usableOnly) {
    return {pixels[0].data(), pixels[1].data(), pixels[2].data(), usableOnly ? orientations.data() : nullptr};
  }
};

TEST(CrossingRows, Sse2FindsWhatTheScalarTwinFinds) {
  std::mt19937 random(107);
  for (int round = 0; round < 500; ++round) {
    for (const NUInt ridgeShare : {10u, 50u, 90u}) {
      Rows rows(random, 18, ridgeShare);
      for (const bool usableOnly : {false, true}) {
        for (NUInt crossings = 0; crossings < 32; ++crossings) {
          const nfe::CrossingRows view = rows.View(usableOnly);
          ASSERT_EQ(nfe::CrossingPixelsSse2(view, 1, crossings), nfe::CrossingPixelsScalar(view, 1, 16, crossings))
              << "crossings " << crossings << ", usable only " << usableOnly;
        }
      }
    }
  }
}

// Each visit erases the pixel two to its right and draws ridge below the
// next one, so that pixels ahead change after they were first read; the
// walk stops at the stop-th visit.
std::vector<NInt> Walk(Rows& rows, NInt from, NInt to, NUInt crossings, bool reference, size_t stop) {
  std::vector<NInt> visited;
  const NULong width = rows.pixels[1].size();
  const auto visit = [&](NInt x) {
    visited.push_back(x);
    if (static_cast<NULong>(x) + 2 < width) rows.pixels[1][x + 2] = nfe::kBackgroundPixel;
    if (static_cast<NULong>(x) + 1 < width) rows.pixels[2][x + 1] = nfe::kRidgePixel;
    return visited.size() < stop;
  };
  const nfe::CrossingRows view = rows.View(true);
  if (!reference) {
    const bool ended = nfe::ForEachCrossingPixel(view, width, from, to, crossings, visit);
    EXPECT_EQ(ended, visited.size() < stop);
    return visited;
  }
  for (NInt x = from; x < to; ++x) {
    if (nfe::IsCrossingPixel(view, static_cast<NULong>(x), crossings) && !visit(x)) break;
  }
  return visited;
}

TEST(CrossingRows, WalkVisitsWhatAPixelByPixelWalkVisits) {
  std::mt19937 random(109);
  for (NULong width = 1; width < 60; ++width) {
    for (const NUInt ridgeShare : {30u, 60u}) {
      for (const NUInt crossings : {nfe::CrossingSet(1), nfe::CrossingSet(2), nfe::CrossingSet(1) | nfe::CrossingSet(3)}) {
        for (const size_t stop : {size_t{2}, size_t{1000}}) {
          Rows walked(random, width, ridgeShare);
          Rows expected = walked;
          const auto to = static_cast<NInt>(width) - 1;
          EXPECT_EQ(Walk(walked, 1, to, crossings, false, stop), Walk(expected, 1, to, crossings, true, stop))
              << "width " << width;
          EXPECT_EQ(walked.pixels, expected.pixels) << "width " << width;
        }
      }
    }
  }
}

}  // namespace
}  // namespace fingertest
