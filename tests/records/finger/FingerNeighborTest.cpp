/*
 * Checks how minutiae are linked to their nearest neighbours by sector, from the distance table up
 * to the record calls. Adding minutiae and then setting a ridge counts type fills the neighbour
 * lists; a later change of type converts them, carrying over ridge counts for neighbours that
 * remain. Some tests go through the accessors, others read or fill the set in place to see the
 * stored form. The last tests cover sets whose parsing was deferred and what the sub-record calls
 * do with null handles and the error record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "records/finger/FingerRecordTestSupport.h"
#include "finger/neighbors/NeighborTable.h"
#include "support/ErrorTestSupport.h"

using namespace fingertest;

namespace {

// These are the values given to NFRecordSetRidgeCountsType. The two types with indexes let a
// caller put a different neighbour into a slot; plain four-neighbour lists refuse that. Variable
// lists have no empty slots.
constexpr NInt kFour = 1;
constexpr NInt kEight = 2;
constexpr NInt kFourWithIndexes = 5;
constexpr NInt kEightWithIndexes = 6;
constexpr NInt kVariable = 132;
// 255 means an unknown ridge count. Freshly selected neighbours carry it too, so only the index of
// -1 marks a slot as empty.
constexpr NFMinutiaNeighbor kEmpty = {-1, 255};

TEST(NeighborTable, SpotValues) {
  struct Spot {
    NInt absDy;
    NInt absDx;
    uint16_t entry;
  };
  // The high byte is the distance, the low byte the direction in 256ths of a turn. For dy 3 and dx
  // 4 the distance is 5 and the angle 36.87 degrees, or 26 units, which gives 0x051A. At (180,
  // 180) the distance 254.56 rounds to 255, and larger ones stay capped there.
  const Spot spots[] = {
      {0, 0, 0x0040},     {0, 1, 0x0100},     {1, 0, 0x0140},
      {3, 4, 0x051A},     {0, 254, 0xFE00},   {179, 179, 0xFD20},
      {180, 180, 0xFF20}, {255, 255, 0xFF20}, {254, 0, 0xFE40},
  };
  for (const Spot& spot : spots) {
    EXPECT_EQ(NTestNFNeighborTableEntry(spot.absDy, spot.absDx), spot.entry)
        << spot.absDy << ", " << spot.absDx;
  }
}

// Distance is symmetric in the two axes and the two angles of a pair make a
// quarter turn; every distance is the rounded Euclidean one, capped at 255.
TEST(NeighborTable, SymmetriesHoldForEveryEntry) {
  for (NInt dy = 0; dy < 256; ++dy) {
    for (NInt dx = 0; dx < 256; ++dx) {
      const uint16_t entry = NTestNFNeighborTableEntry(dy, dx);
      const uint16_t mirrored = NTestNFNeighborTableEntry(dx, dy);
      ASSERT_EQ(entry >> 8, mirrored >> 8) << dy << ", " << dx;
      ASSERT_EQ(entry >> 8, std::min(255L, std::lround(std::hypot(dx, dy))));
      // The origin is its own mirror with direction 64, so its sum would be 128 and not the
      // quarter turn of 64.
      if (dx != 0 || dy != 0) {
        ASSERT_EQ((entry & 0xFF) + (mirrored & 0xFF), 64) << dy << ", " << dx;
      }
    }
  }
}

// The position in each list is the sector and the value is the index of the other minutia, with -1
// for an empty sector.
struct PairCase {
  const char* name;
  NFMinutia first;
  NFMinutia second;
  std::vector<NInt> firstNeighbors;
  std::vector<NInt> secondNeighbors;
};

TEST(NeighborSelection, PairsBySectorAndDistance) {
  // Four sectors span 64 units each, measured from the minutia's own angle. A neighbour along +x
  // falls in sector 0 and sees the first one back in sector 2; along +y the pair is 1 and 3. With
  // an angle of 64, direction 0 becomes 0 - 64 = 192, sector 3. Distance 254 is the last one
  // linked; a rounded 255 is out of reach.
  const PairCase cases[] = {
      {"254 apart along x", Minutia(100, 500), Minutia(354, 500), {1, -1, -1, -1}, {-1, -1, 0, -1}},
      {"255 apart along x",
       Minutia(100, 500),
       Minutia(355, 500),
       {-1, -1, -1, -1},
       {-1, -1, -1, -1}},
      {"254 apart along y", Minutia(100, 500), Minutia(100, 754), {-1, 1, -1, -1}, {-1, -1, -1, 0}},
      {"(180, 180) rounds to 255",
       Minutia(100, 500),
       Minutia(280, 680),
       {-1, -1, -1, -1},
       {-1, -1, -1, -1}},
      {"(179, 179) is 253", Minutia(100, 500), Minutia(279, 679), {1, -1, -1, -1}, {-1, -1, 0, -1}},
      {"angle 64 turns +x into sector 3",
       Minutia(100, 500, 64),
       Minutia(200, 500),
       {-1, -1, -1, 1},
       {-1, -1, 0, -1}},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Object record = NewFingerRecord();
    AddMinutiae(record.get(), {c.first, c.second});
    ASSERT_EQ(NFRecordSetRidgeCountsType(record.get(), kFour), 0);
    const NFSubRecord& set = FingerFields(record.get())->SubRecord;
    EXPECT_EQ(PositionsInPlace(set, 0), c.firstNeighbors);
    EXPECT_EQ(PositionsInPlace(set, 1), c.secondNeighbors);
  }
}

// The extractor's path: a set filled in place, then selection. Two
// candidates at the same distance in one sector: the first met in pair order
// stays, whatever their coordinates.
TEST(NeighborSelection, EqualDistancesKeepTheFirstPair) {
  const NFMinutia centre = Minutia(100, 100);
  const NFMinutia alongX = Minutia(150, 100);    // distance 50, direction 0
  const NFMinutia diagonal = Minutia(130, 140);  // distance 50, direction 38
  // Directions 0 and 38 both fall in sector 0 of the centre. Trying both orders shows that index 0
  // wins each time, so neither direction nor position decides the tie.
  for (const auto& order : {std::vector{alongX, diagonal}, std::vector{diagonal, alongX}}) {
    const Object record = NewFingerRecord();
    NFSubRecord& set = FingerFields(record.get())->SubRecord;
    for (const NFMinutia& minutia : order) AppendInPlace(set, minutia);
    AppendInPlace(set, centre);
    NFSubRecordSelectMinutiaeNeighbors(MainSet(record.get()), kFour);
    EXPECT_EQ(PositionsInPlace(set, 2), (std::vector<NInt>{0, -1, -1, -1}));
    // Selection also records the type it filled the lists for, which later updates can compare
    // with the type asked for.
    EXPECT_EQ(set.NeighborsRidgeCountsType, kFour);
  }
}

TEST(NeighborSelection, GeometryWordsCarryDistanceAndDirectionDifference) {
  const Object record = NewFingerRecord(N_FLAG_RELOADABLE);
  AddMinutiae(record.get(), {Minutia(100, 500, 10), Minutia(354, 500, 30)});
  ASSERT_EQ(NFRecordSetRidgeCountsType(record.get(), kFourWithIndexes), 0);
  // Direction 0 from the first: sector (0 - 10) >> 6 = 3 of its own; the
  // first lies in sector (0 - 30 - 128) >> 6 = 1 of the second.
  EXPECT_EQ(Neighbors(record.get(), 0),
            (std::vector<NFMinutiaNeighbor>{kEmpty, kEmpty, kEmpty, {1, 255}}));
  EXPECT_EQ(Neighbors(record.get(), 1),
            (std::vector<NFMinutiaNeighbor>{kEmpty, {0, 255}, kEmpty, kEmpty}));
  NFMinutiaNeighbor neighbor{};
  ASSERT_EQ(NFRecordGetMinutiaNeighbor(record.get(), 0, 1, &neighbor), 0);
  EXPECT_EQ(neighbor, kEmpty);
  const NFMinutiaNeighborList* lists =
      FingerFields(record.get())->SubRecord.MinutiaeNeighbors.Items;
  // The word holds the angle difference in the top byte, the distance in the next and the
  // neighbour's index in the low 16 bits. From the first minutia the difference is 30 - 10 = 20;
  // from the second, 10 - 30 wraps to 236.
  EXPECT_EQ(static_cast<NUInt>(lists[0].Neighbors[3].Index), (20u << 24) | (254u << 16) | 1u);
  EXPECT_EQ(static_cast<NUInt>(lists[1].Neighbors[1].Index), (236u << 24) | (254u << 16) | 0u);
}

// Minutia 0 at the centre and one neighbour in each of the eight sectors 0,
// 1, 4 and 5 around it.
class NeighborConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order fixes the indexes: the centre is 0 and P1 to P4 are 1 to 4, as the expected lists
    // below assume.
    AddMinutiae(record_.get(), {Minutia(500, 500), Minutia(520, 500), Minutia(510, 520),
                                Minutia(470, 500), Minutia(480, 480)});
  }

  // A fatal failure here leaves only this helper, and the calling test goes on to its own checks.
  void SetType(NInt type) { ASSERT_EQ(NFRecordSetRidgeCountsType(record_.get(), type), 0); }

  // Eight sectors: P1 (distance 20), P2 (22), P3 (30), P4 (28) with ridge
  // counts 3, 2, 5 and 6.
  void SetUpEightSectors(NInt type) {
    SetType(type);
    // Eight sectors span 32 units each. P1 to P4 lie in directions 0, 45, 128 and 160, hence slots
    // 0, 1, 4 and 5. The ridge counts below are set by slot, so this layout has to hold first.
    ASSERT_EQ(Neighbors(record_.get(), 0),
              (std::vector<NFMinutiaNeighbor>{
                  {1, 255}, {2, 255}, kEmpty, kEmpty, {3, 255}, {4, 255}, kEmpty, kEmpty}));
    SetRidgeCount(record_.get(), 0, 0, 3);
    SetRidgeCount(record_.get(), 0, 1, 2);
    SetRidgeCount(record_.get(), 0, 4, 5);
    SetRidgeCount(record_.get(), 0, 5, 6);
  }

  Object record_ = NewFingerRecord();
};

TEST_F(NeighborConversion, EightToFourMergesSectorPairsWithTheirRidgeCounts) {
  SetUpEightSectors(kEight);
  // Slots 0 and 1 merge into 0, slots 4 and 5 into 2. P1 at 20 beats P2 at 22 and keeps its 3; P4
  // at 28 beats P3 at 30 and keeps its 6.
  SetType(kFour);
  EXPECT_EQ(Neighbors(record_.get(), 0),
            (std::vector<NFMinutiaNeighbor>{{1, 3}, kEmpty, {4, 6}, kEmpty}));
}

// With stored indexes the lists need not be what selection would choose:
// the merge keeps the nearer of each pair, selection would not see them.
TEST_F(NeighborConversion, StoredNeighboursMergeButFourWithoutIndexesSelectsAnew) {
  SetUpEightSectors(kEightWithIndexes);
  // Puts P3 into slot 0 in place of P1, a choice selection would not make, so that merging and
  // selecting anew give different results.
  const NFMinutiaNeighbor farther = {3, 7};
  ASSERT_EQ(NFRecordSetMinutiaNeighbor(record_.get(), 0, 0, &farther), 0);

  HNObject hClone = nullptr;
  // The conversion rewrites the lists, so the clone takes one path and the original is left for
  // the other.
  ASSERT_EQ(NFRecordClone(record_.get(), &hClone), 0);
  const Object clone(hClone);
  // Slot 0 holds P3 at distance 30 and slot 1 holds P2 at 22, so the merge picks P2 with its count
  // 2. P1 is no longer in the lists and cannot come back.
  ASSERT_EQ(NFRecordSetRidgeCountsType(clone.get(), kFourWithIndexes), 0);
  EXPECT_EQ(Neighbors(clone.get(), 0),
            (std::vector<NFMinutiaNeighbor>{{2, 2}, kEmpty, {4, 6}, kEmpty}));

  // Selection finds P1 again as the nearest in sector 0, but its count went when P3 replaced it,
  // so it returns as 255. P4 was still listed and keeps its 6.
  SetType(kFour);
  EXPECT_EQ(Neighbors(record_.get(), 0),
            (std::vector<NFMinutiaNeighbor>{{1, 255}, kEmpty, {4, 6}, kEmpty}));
}

TEST_F(NeighborConversion, EightToVariableKeepsTheSlotsThatHoldNeighbours) {
  SetUpEightSectors(kEight);
  // The four filled slots move together in their old order, and the empty slots between them
  // vanish.
  SetType(kVariable);
  EXPECT_EQ(Neighbors(record_.get(), 0),
            (std::vector<NFMinutiaNeighbor>{{1, 3}, {2, 2}, {3, 5}, {4, 6}}));
  const NFMinutiaNeighborList& list =
      FingerFields(record_.get())->SubRecord.MinutiaeNeighbors.Items[0];
  // Slots behind the last neighbour must be reset, or stale entries from the eight-sector layout
  // would remain in the list.
  for (NInt k = 4; k < 16; ++k) EXPECT_EQ(list.Neighbors[k], kEmpty);
}

TEST_F(NeighborConversion, RemovingAMinutiaRenumbersAndKeepsOtherRidgeCounts) {
  SetType(kFourWithIndexes);
  // P4 sees minutia 0 in sector 0 and P3 in sector 1.
  ASSERT_EQ(Neighbors(record_.get(), 4),
            (std::vector<NFMinutiaNeighbor>{{0, 255}, {3, 255}, kEmpty, kEmpty}));
  SetRidgeCount(record_.get(), 4, 0, 4);
  SetRidgeCount(record_.get(), 4, 1, 9);
  // Old P4 is now 3 and old P3 is 2, still with count 9. Sector 0 lost its neighbour and is filled
  // again: old P1, now 0, lies at about 45 and beats old P2 at 50. It starts with 255; the 4
  // belonged to the removed minutia.
  ASSERT_EQ(NFRecordRemoveMinutia(record_.get(), 0), 0);
  EXPECT_EQ(Neighbors(record_.get(), 3),
            (std::vector<NFMinutiaNeighbor>{{0, 255}, {2, 9}, kEmpty, kEmpty}));
}

TEST_F(NeighborConversion, ToNoneEmptiesEveryList) {
  SetUpEightSectors(kEight);
  SetType(0);
  for (NInt i = 0; i < 5; ++i) EXPECT_TRUE(Neighbors(record_.get(), i).empty());
}

TEST(NeighborUpdate, GeometryRecordConvertsAtTheNextUpdate) {
  const Object record = NewFingerRecord(N_FLAG_RELOADABLE);
  AddMinutiae(record.get(), {Minutia(500, 500), Minutia(520, 500)});
  ASSERT_EQ(NFRecordSetRidgeCountsType(record.get(), kFour), 0);
  const NFSubRecord& set = FingerFields(record.get())->SubRecord;
  // Setting the type on a reloadable record does not touch the lists yet. The set is read in
  // place, so the 0 shows the stored state before the update.
  EXPECT_EQ(set.NeighborsRidgeCountsType, 0);
  ASSERT_EQ(NFSubRecordUpdate(MainSet(record.get())), 0);
  EXPECT_EQ(set.NeighborsRidgeCountsType, kFour);
  EXPECT_EQ(PositionsInPlace(set, 0), (std::vector<NInt>{1, -1, -1, -1}));
}

// One attempt to write a neighbour of minutia 0: the list type, the slot, the new entry and the
// code expected.
struct SetNeighborCase {
  const char* name;
  NInt type;
  NInt slot;
  NFMinutiaNeighbor neighbor;
  NResult result;
};

TEST(NeighborAccessors, SetNeighbourRules) {
  // Slot 0 starts with minutia 1, so {1, 4} changes only the count, while {2, 4} names another
  // neighbour and needs stored indexes. The set has three minutiae, so index 3 is the first beyond
  // it. An emptied slot must carry an unknown count: 0x1FF passes, its low byte being 255, but 3
  // does not.
  const SetNeighborCase cases[] = {
      {"new ridge count", kFour, 0, {1, 4}, 0},
      {"other neighbour without stored indexes", kFour, 0, {2, 4}, -7},
      {"other neighbour with stored indexes", kFourWithIndexes, 0, {2, 4}, 0},
      {"neighbour beyond the set", kFourWithIndexes, 0, {3, 4}, -10},
      {"index below -1", kFourWithIndexes, 0, {-2, 4}, -10},
      {"slot beyond the list", kFourWithIndexes, 4, {1, 4}, -12},
      {"emptied with unknown count", kFourWithIndexes, 0, {-1, 0x1FF}, 0},
      {"emptied with a count", kFourWithIndexes, 0, {-1, 3}, -10},
      {"emptied in a variable list", kVariable, 0, {-1, 255}, -10},
  };
  for (const SetNeighborCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Object record = NewFingerRecord();
    AddMinutiae(record.get(), {Minutia(500, 500), Minutia(520, 500), Minutia(700, 500)});
    // Each case first goes through four neighbours with indexes, so a variable list already has an
    // entry in slot 0 when it is converted.
    ASSERT_EQ(NFRecordSetRidgeCountsType(record.get(), kFourWithIndexes), 0);
    ASSERT_EQ(NFRecordSetRidgeCountsType(record.get(), c.type), 0);
    EXPECT_EQ(NFRecordSetMinutiaNeighbor(record.get(), 0, c.slot, &c.neighbor), c.result);
  }
}

TEST(NeighborAccessors, MinutiaIndexTexts) {
  const Object record = NewFingerRecord();
  AddMinutiae(record.get(), {Minutia(500, 500)});
  NInt count = 0;
  EXPECT_EQ(NFRecordGetMinutiaNeighborCount(record.get(), -1, &count), -12);
  EXPECT_LAST_ERROR(-12, u"minutiaIndex is less than zero", u"minutiaIndex");
  EXPECT_EQ(NFRecordGetMinutiaNeighborCount(record.get(), 1, &count), -12);
  // An index that is too large is refused with a text about the list's count and no parameter
  // name, unlike a negative one.
  EXPECT_LAST_ERROR(-12, u"minutiaIndex is greater than or equal to NList.Count", u"");
  NFMinutiaNeighbor neighbor{};
  // Minutia 0 exists, but without a ridge counts type it has no neighbour slots, so slot 0 is
  // already out of range.
  EXPECT_EQ(NFRecordGetMinutiaNeighbor(record.get(), 0, 0, &neighbor), -12);
  EXPECT_LAST_ERROR(-12, u"Argument is out of range", u"");
}

// Set geometry through the accessors: a neighbour too far for a reference
// word leaves the slot empty.
TEST(NeighborAccessors, SettingAFarNeighbourInAGeometryRecordEmptiesTheSlot) {
  const Object record = NewFingerRecord(N_FLAG_RELOADABLE);
  AddMinutiae(record.get(), {Minutia(100, 500), Minutia(120, 500), Minutia(900, 500)});
  ASSERT_EQ(NFRecordSetRidgeCountsType(record.get(), kFourWithIndexes), 0);
  const NFMinutiaNeighbor far = {2, 4};
  // Minutia 2 is 800 away, more than the one byte of distance in a reference word can hold. The
  // call still succeeds: the slot loses minutia 1 and keeps the new count 4.
  ASSERT_EQ(NFRecordSetMinutiaNeighbor(record.get(), 0, 0, &far), 0);
  EXPECT_EQ(Neighbors(record.get(), 0),
            (std::vector<NFMinutiaNeighbor>{{-1, 4}, kEmpty, kEmpty, kEmpty}));
}

// A set whose parsing was deferred is parsed before any index of an updating
// operation is tested; here the parse itself fails, which proves it ran.
TEST(DeferredSet, UpdatingOperationsParseBeforeTheyTestIndexes) {
  const Object record = NewFingerRecord();
  NFRecord* pRecord = FingerFields(record.get());
  // Marks the set as not yet parsed and gives it a stored major version that the parse refuses
  // with -5.
  pRecord->SubRecord.IsParsed = NFalse;
  pRecord->StoredFormState.StoredMajor = 7;
  const NFMinutia minutia = Minutia(10, 10);
  NFMinutia got{};
  NInt value = 0;
  NFMinutiaNeighbor neighbor{};
  NSizeType size = 0;
  HNObject hClone = nullptr;

  // Reading the count or a minutia does not start the parse: the count is 0 and index 5 is plainly
  // out of range.
  EXPECT_EQ(NFRecordGetMinutiaCount(record.get(), &value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(NFRecordGetMinutia(record.get(), 5, &got), -12);
  // From here to the update, -5 in place of -12 shows that the parse ran before index 5 was looked
  // at.
  EXPECT_EQ(NFRecordSetMinutia(record.get(), 5, &minutia), -5);
  EXPECT_EQ(NFRecordAddMinutia(record.get(), &minutia), -5);
  EXPECT_EQ(NFRecordInsertMinutia(record.get(), 5, &minutia), -5);
  EXPECT_EQ(NFRecordRemoveMinutia(record.get(), 5), -5);
  EXPECT_EQ(NFRecordGetMinutiaNeighborCount(record.get(), 5, &value), -5);
  EXPECT_EQ(NFRecordGetMinutiaNeighbor(record.get(), 5, 0, &neighbor), -5);
  EXPECT_EQ(NFRecordSetMinutiaNeighbor(record.get(), 5, 0, &neighbor), -5);
  EXPECT_EQ(NFRecordGetSize(record.get(), 0, &size), -5);
  EXPECT_EQ(NFRecordClone(record.get(), &hClone), -5);
  // A failed clone must leave the caller's handle null, so there is nothing to release.
  EXPECT_EQ(hClone, nullptr);
  EXPECT_EQ(NFSubRecordUpdate(MainSet(record.get())), -5);
  EXPECT_LAST_ERROR(-5, u"Operation is not implemented", u"");
  // Clearing succeeds without parsing, and the set stays marked as unparsed.
  EXPECT_EQ(NFRecordClearMinutiae(record.get()), 0);
  EXPECT_FALSE(pRecord->SubRecord.IsParsed);
}

TEST(SubRecordExports, NullSetsAreRefused) {
  // This call returns no result, so the test can only show that it survives a null set.
  NFSubRecordSelectMinutiaeNeighbors(nullptr, kFour);
  EXPECT_EQ(NFSubRecordUpdate(nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"Argument is NULL", u"hSubRecord");
  EXPECT_EQ(NFSubRecordSortMinutiae(nullptr, NFMO_BY_TYPE, nullptr), -11);
}

// The three sub-record exports keep an earlier failure when they succeed.
TEST(SubRecordExports, KeepTheErrorRecordOnSuccess) {
  const Object record = NewFingerRecord();
  AddMinutiae(record.get(), {Minutia(10, 10), Minutia(20, 10)});
  NInt value = 0;
  // Plants a failure that names hRecord, which the last check must still find after the successful
  // calls.
  ASSERT_EQ(NFRecordGetMinutiaCount(nullptr, &value), -11);
  NFSubRecordSelectMinutiaeNeighbors(MainSet(record.get()), kFour);
  ASSERT_EQ(NFSubRecordUpdate(MainSet(record.get())), 0);
  ASSERT_EQ(NFSubRecordSortMinutiae(MainSet(record.get()), NFMO_BY_X | NFMO_DESCENDING, nullptr),
            0);
  // Setting the type on the record also leaves the planted error in place, although it is not a
  // sub-record call.
  ASSERT_EQ(NFRecordSetRidgeCountsType(record.get(), kEight), 0);
  EXPECT_LAST_ERROR(-11, u"hRecord is NULL", u"hRecord");
}

}  // namespace
