// The committed kernel tables: exact row sums, the three symmetries, the
// reach of each set, the listed rows as the generator holds them, and every
// other row of 0 .. 32 as the line construction makes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>
#include <span>

#include "KernelConstruction.h"
#include "PinnedRows.h"
#include "finger/filtering/OrientedKernels.h"

namespace {

namespace fk = finger_kernels;

// One committed table converted to the generator's row type, so that both can be compared with ==.
// The settings are held by reference and must outlive the case.
struct SetCase {
  const fk::SetSettings& settings;
  std::vector<fk::Row> rows;
  std::size_t slots;
};

template <std::size_t Slots>
SetCase ReadTable(const fk::SetSettings& settings, std::span<const nfe::KernelRow<Slots>> table) {
  SetCase set{settings, {}, Slots};
  for (const auto& row : table) {
    fk::Row read{row.centre, {}};
    EXPECT_LE(row.count, static_cast<NInt>(Slots));
    // Only the first count slots of a row are taps; the slots after them are not looked at.
    for (NInt i = 0; i < row.count; ++i) read.taps.push_back({row.taps[i].dy, row.taps[i].dx, row.taps[i].weight});
    set.rows.push_back(read);
  }
  return set;
}

std::vector<SetCase> Sets() {
  return {ReadTable<18>(fk::LongSet(), nfe::kLongKernels), ReadTable<9>(fk::ShortSet(), nfe::kShortKernels)};
}

TEST(KernelTablesTest, RowsSumExactlyListTheirTapsInOrderAndReachTheSetsReach) {
  for (const SetCase& set : Sets()) {
    SCOPED_TRACE(set.settings.name);
    ASSERT_EQ(set.rows.size(), 128u);
    int reach = 0;
    for (std::size_t o = 0; o < set.rows.size(); ++o) {
      const fk::Row& row = set.rows[o];
      EXPECT_EQ(fk::RowSum(row), set.settings.length * set.settings.sampleWeight) << "row " << o;
      for (std::size_t i = 0; i < row.taps.size(); ++i) {
        const fk::Tap& tap = row.taps[i];
        // Taps lie strictly before the centre in row order: in a row above, or to the left in the
        // same row. Of two opposite pixels only one can therefore be listed, and the centre never
        // is.
        EXPECT_TRUE(tap.dy < 0 || (tap.dy == 0 && tap.dx < 0)) << "row " << o;
        EXPECT_GT(tap.weight, 0) << "row " << o;
        // Strictly increasing (dy, dx) also rules out a pixel listed twice.
        if (i > 0) {
          EXPECT_LT(std::pair(row.taps[i - 1].dy, row.taps[i - 1].dx), std::pair(tap.dy, tap.dx));
        }
      }
      reach = std::max(reach, fk::RowReach(row));
    }
    // Compared after the loop because the reach is the maximum over all 128 rows; a single row may
    // stay below it.
    EXPECT_EQ(reach, set.settings.reach);
  }
  EXPECT_EQ(nfe::kLongKernelSum, fk::LongSet().length * fk::LongSet().sampleWeight);
  EXPECT_EQ(nfe::kShortKernelSum, fk::ShortSet().length * fk::ShortSet().sampleWeight);
}

// The 128 rows cover half a turn, so row 64 is a right angle to row 0. Together the relations
// derive every row from rows 0 to 32: row 80 mirrors row 48, which is row 16 with its axes
// exchanged. Rows 32 and 64 map to themselves and must be symmetric on their own.
TEST(KernelTablesTest, RowsObeyTheThreeSymmetries) {
  for (const SetCase& set : Sets()) {
    SCOPED_TRACE(set.settings.name);
    for (int o = 0; o < 128; ++o) {
      if (o <= 64) {
        EXPECT_EQ(set.rows[64 - o], fk::ExchangeAxes(set.rows[o])) << "row " << o;
      }
      // Row 0 is left out because its mirror would be row 128, past the end of the table.
      if (o >= 1) {
        EXPECT_EQ(set.rows[128 - o], fk::MirrorX(set.rows[o])) << "row " << o;
      }
      if (o < 64) {
        EXPECT_EQ(set.rows[o + 64], fk::QuarterTurn(set.rows[o])) << "row " << o;
      }
    }
  }
}

TEST(KernelTablesTest, ListedRowsAreStoredAsListedAndTheOthersAsConstructed) {
  for (const SetCase& set : Sets()) {
    SCOPED_TRACE(set.settings.name);
    // One flag for each of rows 0 to 32. The listed orientations index it directly, so they must
    // lie in that range.
    std::vector<bool> pinned(33, false);
    for (const fk::PinnedRow& listed : fk::PinnedRows(set.settings)) {
      EXPECT_EQ(set.rows[listed.orientation], listed.row) << "row " << listed.orientation;
      pinned[listed.orientation] = true;
    }
    for (int o = 0; o <= 32; ++o) {
      if (!pinned[o]) {
        EXPECT_EQ(set.rows[o], fk::ConstructRow(set.settings, o)) << "row " << o;
      }
    }
  }
}

// Each stored tap stands for two opposite pixels, so five taps and the centre cover 11 pixels, and
// the weights add up to 11 x 10201 = 112211.
TEST(KernelTablesTest, LongRowsAlongTheAxesAverageElevenPixels) {
  // Rows 0 and 64 weigh the centre and five pixels each way equally.
  for (int o : {0, 64}) {
    const auto& row = nfe::kLongKernels[o];
    ASSERT_EQ(row.count, 5);
    EXPECT_EQ(row.centre, 10201);
    for (int i = 0; i < row.count; ++i) {
      EXPECT_EQ(row.taps[i].weight, 10201);
      // The taps are ordered from the farthest to the nearest, so their distances run 5, 4, 3, 2,
      // 1.
      EXPECT_EQ(std::abs(o == 0 ? row.taps[i].dx : row.taps[i].dy), 5 - i);
      EXPECT_EQ(o == 0 ? row.taps[i].dy : row.taps[i].dx, 0);
    }
  }
}

// The overlaps of a line with all pixels add up to its area, which equals its length as the line
// is one pixel wide. The 17 x 17 grid has to contain the line at each angle, or the part outside
// would be missing from the sum.
TEST(KernelTablesTest, TheLineOverlapCoversTheWholeRectangleAtEveryOrientation) {
  for (const fk::SetSettings* settings : {&fk::LongSet(), &fk::ShortSet()}) {
    for (int o = 0; o <= 32; ++o) {
      double area = 0.0;
      for (int dy = -8; dy <= 8; ++dy) {
        for (int dx = -8; dx <= 8; ++dx) area += fk::LineOverlap(settings->length, o * std::numbers::pi / 128, dx, dy);
      }
      EXPECT_NEAR(area, settings->length, 1e-9) << settings->name << " row " << o;
    }
  }
}

}  // namespace
