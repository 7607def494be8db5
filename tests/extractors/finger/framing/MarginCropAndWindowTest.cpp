// The blank-margin crop and the crop window: margins of framed noise, the
// edge-energy grid and the window search against sums taken cell by cell,
// and windows of thin and large regions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "extractors/finger/TestImages.h"
#include "extractors/finger/framing/FramingTestSupport.h"
#include "finger/framing/EdgeEnergyGrid.h"
#include "finger/framing/MarginCrop.h"
#include "finger/framing/WindowChoice.h"
#include "finger/framing/WindowSearch.h"

namespace fingertest {
namespace {

// Noise in the box (x, y, w, h) of a white image.
TestImage FramedNoise(NUInt width, NUInt height, nfe::FrameBox box, std::uint32_t seed) {
  // The generator is drawn from only for pixels inside the box, and the fixed seed makes a failing
  // image repeatable. Noise may itself contain 255, so a box edge is found by its variation and
  // not by a guarantee that each of its pixels is dark.
  std::mt19937 random(seed);
  return MakeImage(width, height, [&](NInt x, NInt y) {
    const bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
    return inside ? static_cast<NInt>(random() & 255) : 255;
  });
}

// Compares field by field without stopping, so one failure shows every coordinate that is off.
void ExpectBox(nfe::FrameBox actual, nfe::FrameBox expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.width, expected.width);
  EXPECT_EQ(actual.height, expected.height);
}

TEST(MarginCrop, WhiteMarginsAreDroppedAndAUniformImageCropsToNothing) {
  // The boxes cover an inner print, a print that fills the image, one that ends exactly in the
  // lower right corner (36 + 4 = 40, 44 + 6 = 50) and a full-width strip only two rows high.
  for (const nfe::FrameBox print : {nfe::FrameBox{7, 3, 20, 30}, nfe::FrameBox{0, 0, 40, 50},
                                    nfe::FrameBox{36, 44, 4, 6}, nfe::FrameBox{0, 12, 40, 2}}) {
    const TestImage image = FramedNoise(40, 50, print, 5);
    ExpectBox(nfe::NfeCropMargins(40, 50, SourceOf(image), 0), print);
  }
  // The grey is 200 and not 255, so the empty result must come from the lack of variation, not
  // from whiteness. Only the size of the empty box is fixed; its position is left open.
  const TestImage uniform(40, 50, 200);
  const nfe::FrameBox empty = nfe::NfeCropMargins(40, 50, SourceOf(uniform), 0);
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.height, 0);
}

TEST(MarginCrop, LineVarianceRoundsTheMeanFirst) {
  std::mt19937 random(3);
  // Odd and even lengths are mixed because n / 2 is cut for odd n, and length 1 must give a
  // variance of 0.
  for (NULong n : {1, 2, 3, 7, 64, 501}) {
    std::vector<NLong> line(n);
    NULong sum = 0, squares = 0;
    for (NLong& p : line) {
      p = random() & 255;
      sum += p;
      squares += p * p;
    }
    // Adding n / 2 rounds the mean half up. For the samples 1 and 2 the mean is (3 + 1) / 2 = 2,
    // the deviation 1 + 0 = 1 and the variance (1 + 1) / 2 = 1.
    const NLong mean = static_cast<NLong>((sum + n / 2) / n);
    NLong deviation = 0;
    for (NLong p : line) deviation += (p - mean) * (p - mean);
    // The tested function sees only the two sums. They suffice because the deviation around any
    // mean m, a rounded one too, equals squares - 2 * m * sum + n * m * m.
    EXPECT_EQ(nfe::NfeLineVariance(sum, squares, n), (deviation + static_cast<NLong>(n / 2)) / static_cast<NLong>(n));
  }
  // An empty line must return 0 and never reach the division by n.
  EXPECT_EQ(nfe::NfeLineVariance(0, 0, 0), 0);
}

// Each cell gathers what the samples around it give it: its own sample
// (r, c) the two diagonals, the sample below (r + 1, c) its top pair, the
// sample to the right (r, c + 1) its left pair.
std::vector<NLong> GatheredGrid(const TestImage& image, nfe::EdgeGridSize grid) {
  // Signed, so that height - 13 below can go negative instead of wrapping round.
  const auto height = static_cast<NInt>(image.Height());
  // Tells whether a sample is taken at cell (r, c); the outermost columns and row 0 have none. At
  // height 23, row 1 reads from y = 7, which is below 10, while row 2 would start at y = 10 and is
  // left out.
  const auto sampled = [&](NInt r, NInt c) {
    return r >= 1 && 3 * (r - 1) + 7 < height - 13 && c >= 1 && c <= grid.columns - 2;
  };
  // Maps a cell to the image: columns are 2 pixels apart and rows 3, so cell (1, 1) starts at
  // pixel (5, 7). The offsets reach 4 across and 6 down from there.
  const auto pixel = [&](NInt r, NInt c, NInt dx, NInt dy) {
    return static_cast<NInt>(image.At(2 * c + 3 + dx, 3 * (r - 1) + 7 + dy));
  };
  std::vector<NLong> cells;
  // Cells are appended row by row, the layout the comparison with the collected grid relies on.
  for (NInt r = 0; r < grid.rows; ++r) {
    for (NInt c = 0; c < grid.columns; ++c) {
      NLong sum = 0;
      if (sampled(r, c))
        sum += std::abs(pixel(r, c, 0, 0) - pixel(r, c, 4, 6)) + std::abs(pixel(r, c, 4, 0) - pixel(r, c, 0, 6));
      if (sampled(r + 1, c)) sum += std::abs(pixel(r + 1, c, 4, 0) - pixel(r + 1, c, 0, 0));
      if (sampled(r, c + 1)) sum += std::abs(pixel(r, c + 1, 0, 0) - pixel(r, c + 1, 0, 6));
      cells.push_back(sum);
    }
  }
  return cells;
}

TEST(EdgeEnergyGrid, EqualsTheSumsGatheredCellByCell) {
  for (const auto& [width, height] : {std::pair{16, 23}, std::pair{17, 24}, std::pair{61, 47}, std::pair{100, 31}}) {
    const TestImage image = RandomImage(width, height, width * 31 + height);
    const nfe::EdgeGridSize grid = nfe::NfeEdgeGridSize(width, height);
    // With 3 columns exactly one column, c = 1, can hold samples; fewer would leave nothing to
    // compare.
    ASSERT_GE(grid.columns, 3);
    ASSERT_GE(grid.rows, 3);
    // Filled with -1, which no sum of absolute differences can equal, so a cell the collector
    // fails to set shows up.
    std::vector<NLong> cells(static_cast<std::size_t>(grid.columns * grid.rows), -1);
    nfe::NfeCollectEdgeEnergy(height, SourceOf(image), grid, cells.data());
    EXPECT_EQ(cells, GatheredGrid(image, grid)) << width << " x " << height;
  }
}

TEST(WindowSearch, FindsTheFirstLargestWindowOfTheScannedPlaces) {
  std::mt19937 random(11);
  for (const auto& [columns, rows, a, b] : {std::tuple{9, 7, 3, 2}, std::tuple{12, 5, 1, 1}, std::tuple{6, 9, 6, 4},
                                          std::tuple{15, 15, 4, 14}, std::tuple{8, 8, 2, 8}}) {
    std::vector<NLong> cells(static_cast<std::size_t>(columns * rows));
    // Values of 0 to 5 make equal window sums likely, which puts the rule that the first one wins
    // to the test.
    for (NLong& cell : cells) cell = random() % 6;
    // Direct sums of the windows in the order the search meets them.
    nfe::WindowSpot expected{0, 0, 0};
    // The scan ends before top = rows - b. With 8 rows and b = 8 no place is scanned at all, and
    // the expected spot stays at zero.
    for (NInt top = 0; top < rows - b; ++top) {
      // Here j is the column just past the window, which is clipped at the left edge. With 9
      // columns and a = 3, j = 1 covers column 0 alone and j = 8 covers columns 5 to 7.
      for (NInt j = 0; j < columns; ++j) {
        NLong sum = 0;
        for (NInt r = top; r < top + b; ++r) {
          for (NInt c = std::max(0, j - a); c < j; ++c) sum += cells[static_cast<std::size_t>(r * columns + c)];
        }
        // A strict comparison keeps the earliest of equal sums, in order of top and then j.
        if (sum > expected.sum) expected = {sum, std::max(0, j - a), top};
      }
    }
    std::vector<NLong> work(static_cast<std::size_t>(columns));
    const nfe::WindowSpot spot = nfe::NfeSearchWindow(columns, rows, cells.data(), a, b, work.data());
    EXPECT_EQ(spot.sum, expected.sum);
    EXPECT_EQ(spot.column, expected.column);
    EXPECT_EQ(spot.row, expected.row);
  }
}

TEST(WindowChoice, SizeTradesTheMissingSideAtAboutTheSameArea) {
  struct Case {
    NInt width, height, maxWidth, maxHeight;
    nfe::FrameBox expected;
  };
  // A side shorter than its limit lets the other grow: width 50 allows a height of 100 * 200 / 50
  // = 400, centred in 1000 at (1000 - 400) / 2 = 300. The empty region must give an empty window
  // without dividing by its zero side.
  for (const Case& c : {Case{300, 400, 100, 200, {100, 100, 100, 200}}, Case{50, 400, 100, 200, {0, 0, 50, 400}},
                        Case{50, 1000, 100, 200, {0, 300, 50, 400}}, Case{400, 50, 100, 200, {0, 0, 400, 50}},
                        Case{1000, 50, 100, 200, {300, 0, 400, 50}}, Case{90, 90, 100, 200, {0, 0, 90, 90}},
                        Case{0, 0, 100, 200, {0, 0, 0, 0}}}) {
    ExpectBox(nfe::NfeCenteredWindow(c.width, c.height, c.maxWidth, c.maxHeight), c.expected);
  }
}

TEST(WindowChoice, KeepsTheCentredWindowWhenNoSearchIsNeededOrPossible) {
  struct Case {
    NUInt width, height;
    NInt maxWidth, maxHeight;
  };
  // Within 20 pixels of the window on both sides; grids of fewer than 3
  // columns or rows (11 wide, 16 high) while the other side asks for the
  // search.
  for (const Case& c : {Case{120, 130, 100, 110}, Case{11, 400, 8, 100}, Case{400, 16, 100, 10},
                        Case{15, 400, 8, 100}, Case{400, 22, 100, 10}}) {
    // The only noise sits in the upper left corner, so a search that ran would have something to
    // move towards. Widths 11 and 15 and heights 16 and 22 lie below the 16 x 23 image whose grid
    // has 3 columns and rows.
    const TestImage image = FramedNoise(c.width, c.height, {0, 0, 5, 5}, 2);
    nfe::FrameBox window{};
    ASSERT_EQ(nfe::NfeChooseWindow(static_cast<NInt>(c.width), static_cast<NInt>(c.height), SourceOf(image),
                                   c.maxWidth, c.maxHeight, &window),
              N_OK);
    ExpectBox(window, nfe::NfeCenteredWindow(static_cast<NInt>(c.width), static_cast<NInt>(c.height), c.maxWidth,
                                             c.maxHeight));
  }
}

TEST(WindowChoice, MovesToThePrintAndStaysInsideTheRegion) {
  // A centred 100 x 110 window would start at (110, 85) and share just 10 x 45 pixels with this
  // print, so staying in the centre fails the overlap check below.
  const nfe::FrameBox print{200, 150, 90, 100};
  const TestImage image = FramedNoise(320, 280, print, 9);
  nfe::FrameBox window{};
  ASSERT_EQ(nfe::NfeChooseWindow(320, 280, SourceOf(image), 100, 110, &window), N_OK);
  EXPECT_GE(window.x, 0);
  EXPECT_GE(window.y, 0);
  EXPECT_LE(window.x + window.width, 320);
  EXPECT_LE(window.y + window.height, 280);
  // Most of the window lies on the print.
  const NInt overlapWidth = std::min(window.x + window.width, print.x + print.width) - std::max(window.x, print.x);
  const NInt overlapHeight =
      std::min(window.y + window.height, print.y + print.height) - std::max(window.y, print.y);
  // Both overlaps must be positive before they are multiplied, since two negative ones would give
  // a positive area.
  ASSERT_GT(overlapWidth, 0);
  ASSERT_GT(overlapHeight, 0);
  // Whole numbers express a share above 70 percent. For a 100 x 110 window that is more than 7700
  // pixels, of which the print can supply at most 9000.
  EXPECT_GT(overlapWidth * overlapHeight * 10, window.width * window.height * 7);
}

}  // namespace
}  // namespace fingertest
