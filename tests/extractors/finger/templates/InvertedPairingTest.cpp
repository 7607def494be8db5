// The exchange of minutia types between a set and its inverted partner,
// and the neighbour records that must stay with their minutiae.
#include <gtest/gtest.h>

#include "extractors/finger/TestImages.h"
#include "extractors/finger/drawing/MinutiaSets.h"
#include "finger/minutiae/MinutiaLists.h"
#include "finger/templates/InvertedPairing.h"

namespace fingertest {
namespace {

constexpr NInt kEnding = 1;
constexpr NInt kBifurcation = 2;

void Fill(NFSubRecord& set, const std::vector<NFMinutia>& minutiae) {
  for (const NFMinutia& m : minutiae) ASSERT_EQ(nfe::AppendMinutia(&set, m), N_OK);
}

TEST(InvertedPairing, ExchangeKeepsTheKeptTypeAndTakesTheOther) {
  struct Case {
    const char* name;
    NInt kept;
    std::vector<NFMinutia> set;
    std::vector<NFMinutia> inverted;
    std::vector<Found> setAfter;
    std::vector<Found> invertedAfter;
  };
  const NFMinutia e1 = MinutiaAt(10, 10, kEnding, 1);
  const NFMinutia e2 = MinutiaAt(20, 20, kEnding, 2);
  const NFMinutia b1 = MinutiaAt(30, 30, kBifurcation, 3);
  const NFMinutia b2 = MinutiaAt(40, 40, kBifurcation, 4);
  const NFMinutia v1 = MinutiaAt(50, 50, kEnding, 5);
  const NFMinutia w1 = MinutiaAt(60, 60, kBifurcation, 6);
  const NFMinutia w2 = MinutiaAt(70, 70, kBifurcation, 7);
  const auto found = [](const NFMinutia& m) { return Found{m.X, m.Y, m.Type, m.Angle}; };
  const Case cases[] = {
      {"bifurcations only, kept type 1: all go, only bifurcations come", kEnding, {b1, b2}, {v1, w1, w2},
       {found(w1), found(w2)}, {found(v1), found(b1), found(b2)}},
      {"both empty stay empty", kEnding, {}, {}, {}, {}},
      {"order kept within each group, kept type 2", kBifurcation, {e1, b1, e2, b2}, {w1, v1, w2},
       {found(b1), found(b2), found(v1)}, {found(w1), found(w2), found(e1), found(e2)}},
  };
  for (const Case& c : cases) {
    const ObjectPtr record = EmptyRecord(100, 100);
    NFRecord& fields = RecordFields(record);
    Fill(fields.SubRecord, c.set);
    Fill(fields.InvertedSubRecord, c.inverted);
    ASSERT_EQ(nfe::NfeExchangeMinutiae(fields.SubRecord, fields.InvertedSubRecord, c.kept), N_OK) << c.name;
    EXPECT_EQ(MinutiaeOf(fields.SubRecord), c.setAfter) << c.name;
    EXPECT_EQ(MinutiaeOf(fields.InvertedSubRecord), c.invertedAfter) << c.name;
    EXPECT_EQ(fields.SubRecord.MinutiaeNeighbors.Count, fields.SubRecord.Minutiae.Count) << c.name;
    EXPECT_EQ(fields.InvertedSubRecord.MinutiaeNeighbors.Count, fields.InvertedSubRecord.Minutiae.Count) << c.name;
  }
}

// Gives minutia i of the set one slot per listed neighbour with a ridge
// count that names the pair: 10 i + j.
void NameEachOther(NFSubRecord& set, const std::vector<std::vector<NInt>>& neighbours) {
  for (NInt i = 0; i < static_cast<NInt>(neighbours.size()); ++i) {
    NFMinutiaNeighborList& record = set.MinutiaeNeighbors.Items[i];
    record.Count = static_cast<NInt>(neighbours[i].size());
    for (NInt s = 0; s < record.Count; ++s) record.Neighbors[s] = {neighbours[i][s], 10 * i + neighbours[i][s]};
  }
}

TEST(InvertedPairing, KeptMinutiaeKeepTheirOwnRidgeCounts) {
  // Set: ending 0, bifurcation 1, ending 2, ending 3; each names the others.
  // With kept type 1 the bifurcation leaves: endings 0, 2 and 3 become 0, 1
  // and 2 and must still carry the counts measured for them, with slots
  // naming the bifurcation emptied. Received minutiae carry empty records.
  const ObjectPtr record = EmptyRecord(100, 100);
  NFRecord& fields = RecordFields(record);
  Fill(fields.SubRecord, {MinutiaAt(10, 10, kEnding, 0), MinutiaAt(20, 10, kBifurcation, 0),
                          MinutiaAt(30, 10, kEnding, 0), MinutiaAt(40, 10, kEnding, 0)});
  Fill(fields.InvertedSubRecord, {MinutiaAt(50, 50, kBifurcation, 0), MinutiaAt(60, 50, kEnding, 0)});
  NameEachOther(fields.SubRecord, {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}});
  NameEachOther(fields.InvertedSubRecord, {{1}, {0}});
  ASSERT_EQ(nfe::NfeExchangeMinutiae(fields.SubRecord, fields.InvertedSubRecord, kEnding), N_OK);

  const NFSubRecord& set = fields.SubRecord;
  ASSERT_EQ(set.Minutiae.Count, 4);
  struct Slot {
    NInt index;
    NInt ridgeCount;
  };
  // Old index -> new: 0 -> 0, 2 -> 1, 3 -> 2; 1 is gone.
  const std::vector<std::vector<Slot>> expected = {
      {{-1, 255}, {1, 2}, {2, 3}}, {{0, 20}, {-1, 255}, {2, 23}}, {{0, 30}, {-1, 255}, {1, 32}}, {}};
  for (NInt i = 0; i < 4; ++i) {
    const NFMinutiaNeighborList& r = set.MinutiaeNeighbors.Items[i];
    ASSERT_EQ(r.Count, static_cast<NInt>(expected[i].size())) << "minutia " << i;
    for (NInt s = 0; s < r.Count; ++s) {
      EXPECT_EQ(r.Neighbors[s].Index, expected[i][s].index) << "minutia " << i << " slot " << s;
      EXPECT_EQ(r.Neighbors[s].RidgeCount, expected[i][s].ridgeCount) << "minutia " << i << " slot " << s;
    }
  }
  // The inverted set keeps its ending (old 1, now 0) with its slot to the
  // bifurcation that left emptied, and received the bifurcation.
  const NFSubRecord& inverted = fields.InvertedSubRecord;
  ASSERT_EQ(inverted.Minutiae.Count, 2);
  EXPECT_EQ(inverted.Minutiae.Items[0].X, 60);
  EXPECT_EQ(inverted.MinutiaeNeighbors.Items[0].Neighbors[0].Index, -1);
  EXPECT_EQ(inverted.MinutiaeNeighbors.Items[0].Neighbors[0].RidgeCount, 255);
  EXPECT_EQ(inverted.MinutiaeNeighbors.Items[1].Count, 0);
}

TEST(InvertedPairing, PairingCleansAndTruncatesBothSets) {
  const TestImage usable(200, 200, 0);
  const ObjectPtr record = EmptyRecord(200, 200);
  NFRecord& fields = RecordFields(record);
  // Two facing endings 2 apart in the set, and four spread bifurcations in
  // the inverted set that the set receives.
  Fill(fields.SubRecord, {MinutiaAt(100, 100, kEnding, 0), MinutiaAt(102, 100, kEnding, 128),
                          MinutiaAt(50, 50, kEnding, 0)});
  Fill(fields.InvertedSubRecord, {MinutiaAt(30, 150, kBifurcation, 0), MinutiaAt(60, 150, kBifurcation, 0),
                                  MinutiaAt(90, 150, kBifurcation, 0), MinutiaAt(120, 150, kBifurcation, 0)});
  const nfe::BadMinutiaeSettings full{15, 5, 3, 6, 21, 3, 10, 65535, 65535};
  ASSERT_EQ(nfe::NfePairInvertedSets(fields.SubRecord, fields.InvertedSubRecord, kEnding, usable.Image(), false, full,
                                     3),
            N_OK);
  const std::vector<Found> set = {{50, 50, kEnding, 0}, {30, 150, kBifurcation, 0}, {60, 150, kBifurcation, 0}};
  EXPECT_EQ(MinutiaeOf(fields.SubRecord), set);
  EXPECT_EQ(fields.SubRecord.MinutiaeNeighbors.Count, 3);
  EXPECT_EQ(fields.InvertedSubRecord.Minutiae.Count, 0);
}

}  // namespace
}  // namespace fingertest
