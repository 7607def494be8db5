/*
 * Checks that sorting and truncating minutiae give the expected order, the expected survivors and
 * correct neighbour references. The tests build a fresh record, run an operation on the record or
 * directly on its main set, and read the minutiae back, recognising them by letter, quality or x.
 * The tests that rank by quality turn on NFMF_HAS_QUALITY before they add minutiae. Refused calls
 * must return their code and leave the list as it was.
 */
#include <gtest/gtest.h>

#include <vector>

#include "records/finger/FingerRecordTestSupport.h"
#include "support/ErrorTestSupport.h"

using namespace fingertest;

namespace {

// A record sort needs a criterion combined with one of these two directions: NFMO_BY_X alone gives
// -10. The set sort further down accepts NFMO_BY_TYPE without a direction.
constexpr NUInt kAscending = NFMO_ASCENDING;
constexpr NUInt kDescending = NFMO_DESCENDING;

// a to d: x, y, angle, type, quality.
const std::vector<NFMinutia> kFourMinutiae = {
    Minutia(30, 10, 200, 1, 40),
    Minutia(10, 30, 100, 2, 80),
    Minutia(20, 20, 100, 1, 40),
    Minutia(10, 20, 50, 0, 60),
};

// The failures inside are EXPECT and not ASSERT because a fatal assertion can only return from a
// void function, and this one returns the record.
Object FourMinutiaeRecord() {
  Object record = NewFingerRecord();
  EXPECT_EQ(NFRecordSetMinutiaFormat(record.get(), NFMF_HAS_QUALITY), 0);
  AddMinutiae(record.get(), kFourMinutiae);
  return record;
}

// Where each of a to d went: the letters in their new order.
std::string Letters(HNObject hRecord) {
  // A minutia that matches none of the four adds no letter, so a lost or altered one shortens the
  // string and fails the comparison as surely as a wrong order does.
  std::string letters;
  for (const NFMinutia& minutia : Minutiae(hRecord)) {
    for (std::size_t i = 0; i < kFourMinutiae.size(); ++i) {
      if (minutia == kFourMinutiae[i]) letters += static_cast<char>('a' + i);
    }
  }
  return letters;
}

struct SortCase {
  NUInt order;
  NResult result;
  const char* letters;
};

TEST(MinutiaSort, OrdersOfTheRecord) {
  // Ties matter here. By x, b and d share 10: ascending puts d first, descending is the exact
  // reverse. By angle, b and c share 100 and stay in that order both ways. By type, the types run
  // 0, 1, 1, 2 in both directions, and only the tied a and c change places. The centre's x is 70 /
  // 4 = 17.5, taken as 18. The last five codes are refused with -10 and must leave the order at
  // abcd.
  const SortCase cases[] = {
      {NFMO_BY_X | kAscending, 0, "dbca"},
      {NFMO_BY_X | kDescending, 0, "acbd"},
      {NFMO_BY_Y | kAscending, 0, "adcb"},
      {NFMO_BY_ANGLE | kAscending, 0, "dbca"},
      {NFMO_BY_ANGLE | kDescending, 0, "abcd"},
      {NFMO_BY_QUALITY | kAscending, 0, "acdb"},
      {NFMO_BY_TYPE | kAscending, 0, "dcab"},
      {NFMO_BY_TYPE | kDescending, 0, "dacb"},
      // Centre (18, 20): squared distances a 244, b 164, c 4, d 64.
      {NFMO_BY_DISTANCE_FROM_CENTER | kAscending, 0, "cdba"},
      {NFMO_BY_DISTANCE_FROM_CENTER | kDescending, 0, "abdc"},
      {0, -10, "abcd"},
      {3, -10, "abcd"},
      {NFMO_BY_X, -10, "abcd"},
      {NFMO_BY_TYPE | 3, -10, "abcd"},
      {20 | kAscending, -10, "abcd"},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.order);
    const Object record = FourMinutiaeRecord();
    EXPECT_EQ(NFRecordSortMinutiae(record.get(), c.order), c.result);
    EXPECT_EQ(Letters(record.get()), c.letters);
  }
}

// The matchers' call: type order alone, a map back to the previous indexes,
// and neighbour references that follow their minutiae.
TEST(MinutiaSort, TypeOrderGivesTheMapAndRenumbersNeighbours) {
  const Object record = NewFingerRecord();
  // The types are 2, 1, 1, 0. The two of type 1 tie, and the one at x 510 must come before the one
  // at 520, so the map is a full reversal.
  AddMinutiae(record.get(), {Minutia(500, 500, 10, 2), Minutia(520, 500, 50, 1),
                             Minutia(510, 520, 20, 1), Minutia(470, 500, 90, 0)});
  ASSERT_EQ(NFRecordSetRidgeCountsType(record.get(), 6), 0);
  std::vector<std::vector<NFMinutiaNeighbor>> before;
  // The lists are copied before the sort, since the sort rewrites them in place.
  for (NInt i = 0; i < 4; ++i) before.push_back(Neighbors(record.get(), i));

  // Filled with -1, which is no valid index, so an entry the sort leaves unwritten fails the
  // comparison.
  std::vector<NInt> map(4, -1);
  ASSERT_EQ(NFSubRecordSortMinutiae(MainSet(record.get()), NFMO_BY_TYPE, map.data()), 0);
  EXPECT_EQ(map, (std::vector<NInt>{3, 2, 1, 0}));
  std::vector<NInt> newPosition(4);
  // map[p] is the old index of the minutia now at p. This loop inverts it to look up where an old
  // index went.
  for (NInt p = 0; p < 4; ++p) newPosition[map[p]] = p;
  for (NInt p = 0; p < 4; ++p) {
    // A list moves with its minutia. Slots and ridge counts stay as they were; only the indexes
    // change, and -1 stays -1 because it refers to no minutia.
    std::vector<NFMinutiaNeighbor> expected = before[map[p]];
    for (NFMinutiaNeighbor& neighbor : expected) {
      if (neighbor.Index != -1) neighbor.Index = newPosition[neighbor.Index];
    }
    EXPECT_EQ(Neighbors(record.get(), p), expected) << p;
  }
}

TEST(MinutiaSort, SetSortRefusesUnknownCriteriaUnlessEmpty) {
  const Object record = FourMinutiaeRecord();
  // The set sort answers -5 to the same code 3 that the record sort refuses with -10. With no
  // minutiae it succeeds before the criterion matters.
  EXPECT_EQ(NFSubRecordSortMinutiae(MainSet(record.get()), 3, nullptr), -5);
  EXPECT_LAST_ERROR(-5, u"Operation is not implemented", u"");
  EXPECT_EQ(Letters(record.get()), "abcd");
  const Object empty = NewFingerRecord();
  EXPECT_EQ(NFSubRecordSortMinutiae(MainSet(empty.get()), 3, nullptr), 0);
  // The centre of no minutiae is never computed.
  EXPECT_EQ(NFSubRecordSortMinutiae(MainSet(empty.get()), NFMO_BY_DISTANCE_FROM_CENTER, nullptr),
            0);
}

TEST(MinutiaSort, AdditionalSetsSortWhenTheirMaskBitIsSet) {
  const Object record = FourMinutiaeRecord();
  NFRecord* pRecord = FingerFields(record.get());
  ASSERT_EQ(NFRecordSetCbeffProductType(record.get(), 0x0100), 0);
  // Bit 0 stands for the inverted set alone. That set must come out sorted, while the auxiliary
  // set, whose bit is clear, keeps 30 before 10.
  pRecord->SubRecordMask = 1;
  AppendInPlace(pRecord->InvertedSubRecord, Minutia(30, 0));
  AppendInPlace(pRecord->InvertedSubRecord, Minutia(10, 0));
  AppendInPlace(pRecord->AuxSubRecord, Minutia(30, 0));
  AppendInPlace(pRecord->AuxSubRecord, Minutia(10, 0));
  ASSERT_EQ(NFRecordSortMinutiae(record.get(), NFMO_BY_X | kAscending), 0);
  EXPECT_EQ(pRecord->InvertedSubRecord.Minutiae.Items[0].X, 10);
  EXPECT_EQ(pRecord->AuxSubRecord.Minutiae.Items[0].X, 30);
}

struct TruncationCase {
  const char* name;
  NByte threshold;
  NInt maxCount;
  NResult result;
  std::vector<NByte> kept;
};

TEST(MinutiaTruncation, ByQuality) {
  // With threshold 100 and room for 2, both 10s go, then the 30. The threshold wins over the
  // count: at 30 only the two 10s lie below it, so three minutiae stay although the limit is 2.
  // The finger limit is 255, so 256 is the first count refused.
  const TruncationCase cases[] = {
      {"lowest go first, ties by index", 100, 2, 0, {50, 90}},
      {"none at the threshold or above", 30, 2, 0, {50, 30, 90}},
      {"threshold 0 keeps all", 0, 0, 0, {50, 10, 30, 10, 90}},
      {"enough room", 100, 5, 0, {50, 10, 30, 10, 90}},
      {"threshold above 100", 101, 2, -12, {50, 10, 30, 10, 90}},
      {"negative count", 100, -1, -12, {50, 10, 30, 10, 90}},
      {"count beyond the finger limit", 100, 256, -12, {50, 10, 30, 10, 90}},
  };
  for (const TruncationCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Object record = NewFingerRecord();
    ASSERT_EQ(NFRecordSetMinutiaFormat(record.get(), NFMF_HAS_QUALITY), 0);
    for (NByte quality : {50, 10, 30, 10, 90}) {
      const NFMinutia minutia = Minutia(10 * quality, 100, 0, 1, quality);
      ASSERT_EQ(NFRecordAddMinutia(record.get(), &minutia), 0);
    }
    EXPECT_EQ(NFRecordTruncateMinutiaeByQuality(record.get(), c.threshold, c.maxCount), c.result);
    std::vector<NByte> kept;
    // Survivors are compared in list order, so the truncation must also keep the order they had.
    for (const NFMinutia& minutia : Minutiae(record.get())) kept.push_back(minutia.Quality);
    EXPECT_EQ(kept, c.kept);
  }
}

TEST(MinutiaTruncation, ByQualityWithoutQualitiesKeepsEverything) {
  const Object record = NewFingerRecord();
  AddMinutiae(record.get(), {Minutia(10, 10), Minutia(20, 10), Minutia(30, 10)});
  // Without stored qualities there is nothing to rank by: the call succeeds and keeps three
  // minutiae despite a limit of 1.
  EXPECT_EQ(NFRecordTruncateMinutiaeByQuality(record.get(), 100, 1), 0);
  EXPECT_EQ(Minutiae(record.get()).size(), 3u);
}

// x 100, 110, 120, 400, 90: 400 goes first (centre 164), then 120 and 90
// tie around the centre 105 and the lower index goes.
TEST(MinutiaTruncation, ByDistanceFromTheMovingCentre) {
  struct Case {
    NInt maxCount;
    NResult result;
    std::vector<uint16_t> kept;
  };
  // The limit of 3 tells a moving centre from a fixed one. Measured from 164 throughout, 90 would
  // go second at distance 74, leaving 100, 110 and 120. Recomputed as 420 / 4 = 105, it puts 120
  // and 90 both at 15. A limit of 0 empties the list.
  const Case cases[] = {
      {3, 0, {100, 110, 90}},
      {4, 0, {100, 110, 120, 90}},
      {0, 0, {}},
      {-1, -12, {100, 110, 120, 400, 90}},
      {256, -12, {100, 110, 120, 400, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxCount);
    const Object record = NewFingerRecord();
    AddMinutiae(record.get(), {Minutia(100, 100), Minutia(110, 100), Minutia(120, 100),
                               Minutia(400, 100), Minutia(90, 100)});
    EXPECT_EQ(NFRecordTruncateMinutiae(record.get(), c.maxCount), c.result);
    std::vector<uint16_t> kept;
    for (const NFMinutia& minutia : Minutiae(record.get())) kept.push_back(minutia.X);
    EXPECT_EQ(kept, c.kept);
  }
}

TEST(MinutiaTruncation, PalmLimitIs65535) {
  const Object record = NewPalmRecord();
  // The record has no minutiae, so the limit is checked even when there is nothing to remove.
  EXPECT_EQ(NFRecordTruncateMinutiae(record.get(), 65535), 0);
  EXPECT_EQ(NFRecordTruncateMinutiae(record.get(), 65536), -12);
}

// Variable lists hold neighbours only, so a truncation closes them up over
// the references to the minutiae it removes.
TEST(MinutiaTruncation, VariableListsCloseUpOverRemovedMinutiae) {
  const Object record = NewFingerRecord();
  ASSERT_EQ(NFRecordSetMinutiaFormat(record.get(), NFMF_HAS_QUALITY), 0);
  AddMinutiae(record.get(), {Minutia(100, 100, 0, 1, 90), Minutia(110, 100, 0, 1, 10),
                             Minutia(120, 100, 0, 1, 80)});
  // Type 5 selects the neighbours first, and 132 then keeps just the filled slots. Minutia 2
  // starts with only minutia 1, which is nearer than minutia 0 in the same direction.
  ASSERT_EQ(NFRecordSetRidgeCountsType(record.get(), 5), 0);
  ASSERT_EQ(NFRecordSetRidgeCountsType(record.get(), 132), 0);
  ASSERT_EQ(Neighbors(record.get(), 2), (std::vector<NFMinutiaNeighbor>{{1, 255}}));
  const NFMinutiaNeighbor second = {0, 7};
  // A second neighbour after the one that will go.
  FingerFields(record.get())->SubRecord.MinutiaeNeighbors.Items[2].Count = 2;
  // This works only because the count was raised first: a slot beyond the list is refused.
  ASSERT_EQ(NFRecordSetMinutiaNeighbor(record.get(), 2, 1, &second), 0);
  // Quality 10 makes minutia 1 go, so minutia 2 becomes 1. Its list {1, 255}, {0, 7} loses the
  // first entry, and {0, 7} moves to slot 0 with its count.
  ASSERT_EQ(NFRecordTruncateMinutiaeByQuality(record.get(), 100, 2), 0);
  EXPECT_EQ(Neighbors(record.get(), 1), (std::vector<NFMinutiaNeighbor>{{0, 7}}));
}

}  // namespace
