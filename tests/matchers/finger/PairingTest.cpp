// Pairing: mutual-best pairs with their ties, the consistency check of
// pairs, the alignment written into the details, and the minutiae parts.
#include <gtest/gtest.h>

#include <vector>

#include "matchers/finger/EngineTestSupport.h"
#include "finger/pairing/Consistency.h"
#include "finger/pairing/GeometryTables.h"
#include "finger/pairing/MutualBest.h"
#include "finger/parameters/Derivation.h"
#include "finger/score/DetailsBlock.h"
#include "support/ErrorTestSupport.h"

namespace {

using namespace nmatch::finger;
using enginetest::PreparedRecord;

class Scratch {
 public:
  explicit Scratch(NInt size) {
    InitPairingScratch(scratch_);
    EXPECT_EQ(ReservePairingScratch(scratch_, size, size), N_OK);
  }
  ~Scratch() { FreePairingScratch(scratch_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  PairingScratch& Get() { return scratch_; }
  std::vector<MinutiaPair> Pairs() const {
    return {scratch_.pairs.Data, scratch_.pairs.Data + scratch_.pairCount};
  }

 private:
  PairingScratch scratch_;
};

// Rows are gallery minutiae, columns probe minutiae. A row and a column
// pair when each is the other's largest positive entry, the first one on
// ties.
TEST(MutualBest, PairsRowsAndColumnsThatChooseEachOther) {
  std::vector<NInt> entries = {
      5, 9,  9, 0,  // row 0 chooses column 1, the first of its ties
      7, 9,  0, 0,  // row 1 chooses column 1, which chose row 0
      0, 0,  4, 6,  // row 2 and column 3 choose each other
      8, -2, 0, 0,  // row 3 and column 0
  };
  const MatrixView matrix = {entries.data(), 4};
  Scratch scratch(4);
  const std::int64_t total = PairMutualBest(matrix, AllIndexes{4}, AllIndexes{4}, scratch.Get());
  EXPECT_EQ(total, 5 + 9 + 9 + 7 + 9 + 4 + 6 + 8);
  EXPECT_EQ(scratch.Pairs(), (std::vector<MinutiaPair>{{1, 0, 9}, {3, 2, 6}, {0, 3, 8}}));

  // Over some rows and columns only, in their lists' order.
  const NInt rows[] = {1, 2};
  const NInt columns[] = {0, 2};
  PairMutualBest(matrix, IndexList{rows, 2}, IndexList{columns, 2}, scratch.Get());
  EXPECT_EQ(scratch.Pairs(), (std::vector<MinutiaPair>{{0, 1, 7}, {2, 2, 4}}));

  std::vector<NInt> nothing = {0, -1, -5, 0};
  PairMutualBest({nothing.data(), 2}, AllIndexes{2}, AllIndexes{2}, scratch.Get());
  EXPECT_TRUE(scratch.Pairs().empty());
}

NFMinutia At(NInt x, NInt y, NInt direction) {
  return {static_cast<uint16_t>(x),
          static_cast<uint16_t>(y),
          1,
          static_cast<NByte>(direction),
          0,
          255,
          255};
}

// Pairs whose probe and gallery minutiae lie alike are consistent: with the
// defaults (MaxAngleDiff 13, MaxDistDiff 14) a perfect combination weighs
// (23 x 28 + 21 x 15) >> 4 = 59 and supports both pairs.
TEST(Consistency, CombinationsOfPairsThatLieAlike) {
  const ConsistencySettings settings = MakeConsistencySettings(DefaultParameters(false).params);
  EXPECT_EQ(settings.anglePerUnit, 23);
  EXPECT_EQ(settings.distancePerUnit, 21);
  const std::vector<NFMinutia> probe = {At(100, 100, 0), At(150, 100, 64), At(100, 180, 32),
                                        At(500, 100, 0)};
  // The same turned by a quarter: (x, y) -> (-y, x), directions + 64.
  const std::vector<NFMinutia> gallery = {At(400, 100, 64), At(400, 150, 128), At(320, 100, 96),
                                          At(200, 300, 64)};
  const std::vector<MinutiaPair> pairs = {{0, 0, 2}, {1, 1, 3}, {2, 2, 5}};
  std::vector<NInt> entries(16, 0);
  const MatrixView support = {entries.data(), 4};
  const Consistency all =
      CheckConsistency(pairs.data(), 3, probe.data(), gallery.data(), settings, &support);
  EXPECT_EQ(all.combinations, 3);
  EXPECT_EQ(all.support, 59 * ((2 + 3) + (2 + 5) + (3 + 5)));
  EXPECT_EQ(support.At(0, 0), 2 * 59);
  EXPECT_EQ(support.At(2, 2), 2 * 59);

  // A pair whose gallery minutia lies elsewhere, and one too far away.
  const std::vector<MinutiaPair> astray = {{0, 0, 1}, {1, 3, 1}, {3, 1, 1}};
  const Consistency none =
      CheckConsistency(astray.data(), 3, probe.data(), gallery.data(), settings, nullptr);
  EXPECT_EQ(none.combinations, 0);
  EXPECT_EQ(none.support, 0);
}

// The centre of the matched gallery minutiae, the mean turn from the
// gallery's directions to the probe's, and the shift that remains after
// turning the gallery about the centre; probe indexes in stored order.
TEST(DetailsBlock, AlignmentOfTheMatchedPairs) {
  const NInt tx = 5;
  const NInt ty = 7;
  // Gallery corners about (110, 110) with directions falling, so that
  // sorting reverses the probe.
  const std::vector<NFMinutia> galleryMinutiae = {At(100, 100, 40), At(120, 100, 30),
                                                  At(100, 120, 20), At(120, 120, 10)};
  // The probe is the gallery turned by a quarter about the centre, (x, y)
  // -> (-y, x), and shifted.
  std::vector<NFMinutia> probeMinutiae;
  for (const NFMinutia& g : galleryMinutiae) {
    probeMinutiae.push_back(At(110 - (g.Y - 110) + tx, 110 + (g.X - 110) + ty, g.Angle + 64));
  }
  PreparedRecord probe(probeMinutiae, enginetest::kSortedRules);
  PreparedRecord gallery(galleryMinutiae, enginetest::kStoredOrderRules);
  ASSERT_EQ(probe.Prepared().storedIndexes.Data[0], 3);
  // Probe minutia i (stored order) lies on gallery minutia i.
  std::vector<MinutiaPair> pairs;
  for (NInt sorted = 0; sorted < 4; ++sorted) {
    pairs.push_back({sorted, probe.Prepared().storedIndexes.Data[sorted], 1});
  }
  std::vector<NfmMinutiaPair> room(4);
  NfmSubRecordMatch block{};
  block.Pairs = room.data();
  FillDetailsBlock(pairs.data(), 4, probe.Prepared(), gallery.Prepared(), block);
  EXPECT_EQ(block.PairCount, 4);
  for (NInt i = 0; i < 4; ++i) EXPECT_EQ(room[i].ProbeIndex, room[i].GalleryIndex);
  EXPECT_EQ(block.CenterX, 110);
  EXPECT_EQ(block.CenterY, 110);
  EXPECT_EQ(block.Rotation, 64);
  EXPECT_EQ(block.TranslationX, tx);
  EXPECT_EQ(block.TranslationY, ty);

  // Without pairs only the count is written.
  NfmSubRecordMatch empty{};
  empty.CenterX = 9;
  FillDetailsBlock(pairs.data(), 0, probe.Prepared(), gallery.Prepared(), empty);
  EXPECT_EQ(empty.PairCount, 0);
  EXPECT_EQ(empty.CenterX, 9);
}

// R = 10 over minutiae spanning 0 to 10: a grid of 3 x 3 parts at
// spacing 10, each holding the minutiae within 10 of its point.
TEST(MinutiaeParts, EachPartHoldsTheMinutiaeWithinItsRadius) {
  const std::vector<NFMinutia> minutiae = {At(0, 0, 0), At(10, 0, 0), At(0, 10, 0), At(5, 5, 0)};
  PreparedRecord record(minutiae, {8, true, true, false, 10});
  const MinutiaeParts& parts = record.Prepared().parts;
  ASSERT_EQ(parts.partsHorz, 3);
  ASSERT_EQ(parts.partsVert, 3);
  const std::vector<std::vector<NInt>> expected = {{0, 3}, {0, 1, 3}, {1}, {0, 2, 3}, {1, 2, 3},
                                                   {},     {2},       {},  {}};
  for (NInt i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const NList<NInt>& indexes = parts.parts.Items[i].MinutiaIndexes;
    EXPECT_EQ(std::vector<NInt>(indexes.Items, indexes.Items + indexes.Count), expected[i]);
  }
  EXPECT_EQ(std::vector<NInt>(parts.occupied.Data, parts.occupied.Data + parts.occupiedCount),
            (std::vector<NInt>{0, 1, 3, 4}));
}

// A radius of 1 over 2000 x 2000 would need four million parts.
TEST(MinutiaeParts, AGridBeyondItsLimitIsRefused) {
  const std::vector<NFMinutia> minutiae = {At(0, 0, 0), At(1999, 1999, 0)};
  HNObject hRecord = nullptr;
  ASSERT_EQ(NFRecordCreateEx(NFalse, 2000, 2000, 500, 500, N_FLAG_RELOADABLE, &hRecord), N_OK);
  const std::unique_ptr<NObject, enginetest::ObjectFree> owner(hRecord);
  for (const NFMinutia& m : minutiae) ASSERT_EQ(NFRecordAddMinutia(hRecord, &m), N_OK);
  PreparedSubRecord prepared;
  InitPreparedSubRecord(prepared);
  EXPECT_EQ(PrepareSubRecord(reinterpret_cast<NFRecord*>(hRecord)->SubRecord,
                             {8, true, true, false, 1}, prepared),
            N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(testsupport::LastMessage(),
            u"N_LIST_ENSURE_CAPACITY_newCapacity is greater than NList.MaxCapacity");
  FreePreparedSubRecord(prepared);
}

// The distance and direction table and the trigonometry of the details.
TEST(GeometryTables, Entries) {
  const GeometryTables& tables = GeometryTables::Get();
  EXPECT_EQ(tables.Distance(0, 0), 0);
  EXPECT_EQ(tables.Angle(0, 0), 64);
  EXPECT_EQ(tables.Distance(3, 4), 5);
  EXPECT_EQ(tables.Angle(0, 9), 0);
  EXPECT_EQ(tables.Angle(9, 0), 64);
  EXPECT_EQ(tables.Angle(7, 7), 32);
  EXPECT_EQ(tables.Distance(255, 255), GeometryTables::kTooFar);
  EXPECT_EQ(tables.Sin(64), 16384);
  EXPECT_EQ(tables.Cos(64), 0);
  EXPECT_EQ(tables.Cos(128), -16384);
  EXPECT_EQ(tables.Sin(-64), -16384);
  // The four quadrants of a difference.
  EXPECT_EQ(GeometryTables::Direction(5, 0, 0), 0);
  EXPECT_EQ(GeometryTables::Direction(5, -5, 32), 224);
  EXPECT_EQ(GeometryTables::Direction(-5, -5, 32), 160);
  EXPECT_EQ(GeometryTables::Direction(-5, 5, 32), 96);
  EXPECT_EQ(GeometryTables::Direction(0, 5, 64), 64);
}

}  // namespace
