// The light pipeline's counting on the half-pixel grid, against samples
// and windows taken point by point, and its weighted majority on patches
// whose votes lie either side of the thresholds.
#include <gtest/gtest.h>

#include "extractors/finger/binarisation/BinaryTestImages.h"
#include "finger/binarisation/DensityFactor.h"
#include "finger/binarisation/EdgeShare.h"
#include "finger/binarisation/Majority.h"
#include "finger/binarisation/RidgeDensity.h"

namespace fingertest {
namespace {

// A grid of twice the image's rows and columns, where point (j, k), row first, belongs to pixel (k
// / 2, j / 2). It holds references, so both images must outlive it.
struct HalfGrid {
  const TestImage& binary;
  const TestImage& orientations;

  NInt Rows() const { return 2 * NInt(binary.Height()); }
  NInt Columns() const { return 2 * NInt(binary.Width()); }

  // The outermost ring is left out because Edge would step off the image there: row 0 leans to row
  // -1, and the last row to one past the end. Edge therefore must be called only for points
  // accepted here.
  bool Counted(NInt j, NInt k) const {
    return j >= 1 && j < Rows() - 1 && k >= 1 && k < Columns() - 1 && (orientations.At(k / 2, j / 2) & 128) == 0;
  }

  bool Edge(NInt j, NInt k) const {
    const NInt i = j / 2;
    const NInt c = k / 2;
    // An odd point leans to the next pixel and an even one to the previous: j = 5 mixes rows 2 and
    // 3, j = 4 rows 2 and 1.
    const NInt i2 = j % 2 == 1 ? i + 1 : i - 1;
    const NInt c2 = k % 2 == 1 ? c + 1 : c - 1;
    // The weights add up to 9, so the sample has the scale of a 3 x 3 sum and shares its limits.
    // If just the diagonal pixel differs, the sample is 255 or 2040, still an edge.
    const NInt sample = 4 * binary.At(c, i) + 2 * binary.At(c2, i) + 2 * binary.At(c, i2) + binary.At(c2, i2);
    return sample > 8 && sample <= 2286;
  }
};

TEST(LightRidgeDensity, HalfPixelCountsEqualDirectCountsForEveryWindowSize) {
  const TestImage orientations = RandomOrientations(23, 17, 0.3, 51);
  const TestImage binary = RandomBinary(23, 17, 0.2, 52);
  const HalfGrid grid{binary, orientations};
  for (NInt radius : {0, 1, 2, 3, 6, 11, 32}) {
    const TestImage expected = MakeImage(23, 17, [&](NInt x, NInt y) {
      NInt n = 0;
      NInt e = 0;
      // The radius counts grid points, not pixels, around the even point (2x, 2y). ForWindow hands
      // over the column first, while Counted and Edge take the row first.
      ForWindow(grid.Columns(), grid.Rows(), 2 * x, 2 * y, radius, [&](NInt k, NInt j) {
        if (!grid.Counted(j, k)) return;
        ++n;
        e += grid.Edge(j, k) ? 1 : 0;
      });
      return n == 0 ? 0 : e * 255 / n * nfe::NfeDensityFactor[orientations.At(x, y) & 127] / 100;
    });
    TestImage g(binary);
    ASSERT_EQ(nfe::NfeLightRidgeDensity(g.Image(), orientations.Image(), radius), N_OK);
    EXPECT_EQ(g.Pixels(), expected.Pixels()) << "radius " << radius;
  }
}

TEST(LightEdgeShare, CountsEdgePointsAmongCountedGridPoints) {
  const TestImage orientations = RandomOrientations(19, 14, 0.3, 53);
  const TestImage binary = RandomBinary(19, 14, 0.15, 54);
  const HalfGrid grid{binary, orientations};
  NInt n = 0;
  NInt e = 0;
  for (NInt j = 0; j < grid.Rows(); ++j) {
    for (NInt k = 0; k < grid.Columns(); ++k) {
      if (!grid.Counted(j, k)) continue;
      ++n;
      e += grid.Edge(j, k) ? 1 : 0;
    }
  }
  NByte g = 0;
  ASSERT_EQ(nfe::NfeLightEdgeShare(binary.Image(), orientations.Image(), &g), N_OK);
  EXPECT_EQ(g, e * 255 / n);
  ASSERT_EQ(nfe::NfeLightEdgeShare(TestImage(19, 14, 0).Image(), orientations.Image(), &g), N_OK);
  EXPECT_EQ(g, 0) << "all ridge has no edge";
}

// In units of 255 the labelled sums give an interior centre 4 votes, each side 1 and the four
// diagonals 1 together: 4 of 9 lose, 5 win. On a border row or column the centre alone has 8
// against 7 for all its neighbours, and in a corner 16 against 9, so there a pixel keeps its own
// value.
TEST(LightMajority, VotesAgainstEachThresholdWithTheNeighboursAPixelHas) {
  struct Case {
    const char* what;
    std::vector<std::pair<NInt, NInt>> background;  // (x, y) of the 255 pixels
    NInt x;
    NInt y;
    NByte expected;
  };
  const Case cases[] = {
      {"interior alone (1020)", {{2, 2}}, 2, 2, 0},
      {"interior with one side (1275)", {{2, 2}, {1, 2}}, 2, 2, 255},
      {"interior ridge, four sides (1020)", {{1, 2}, {3, 2}, {2, 1}, {2, 3}}, 2, 2, 0},
      {"interior ridge, all eight (1275)", {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}, 2, 2, 255},
      {"top row alone (2040)", {{2, 0}}, 2, 0, 255},
      {"top row ridge, three sides and diagonals (1785)", {{1, 0}, {3, 0}, {2, 1}, {1, 1}, {3, 1}}, 2, 0, 0},
      {"left column alone (2040)", {{0, 2}}, 0, 2, 255},
      {"left column ridge, three sides and diagonals (1785)", {{0, 1}, {0, 3}, {1, 2}, {1, 1}, {1, 3}}, 0, 2, 0},
      {"corner alone (4080)", {{4, 4}}, 4, 4, 255},
      {"corner ridge, all three (2295)", {{3, 4}, {4, 3}, {3, 3}}, 4, 4, 0},
  };
  for (const Case& c : cases) {
    TestImage source(5, 5, 0);
    for (const auto& [x, y] : c.background) source.At(x, y) = 255;
    // Filled with 7, which is neither ridge nor background, so a pixel left unwritten fails the
    // comparison.
    TestImage target(5, 5, 7);
    ASSERT_EQ(nfe::NfeLightMajority(source.Image(), target.Image()), N_OK);
    EXPECT_EQ(target.At(c.x, c.y), c.expected) << c.what;
  }
  // A single column leaves no horizontal neighbour to vote, and the call refuses such an image.
  EXPECT_EQ(nfe::NfeLightMajority(TestImage(1, 5).Image(), TestImage(1, 5).Image()), N_E_ARGUMENT);
}

}  // namespace
}  // namespace fingertest
