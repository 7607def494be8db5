// The bad-minutiae rules on placed minutiae, with the full defaults.
#include <gtest/gtest.h>

#include <cmath>

#include "extractors/finger/TestImages.h"
#include "extractors/finger/drawing/MinutiaSets.h"
#include "finger/elimination/BadMinutiae.h"
#include "finger/minutiae/MinutiaLists.h"

namespace fingertest {
namespace {

// BadMinutiaeDistance 15, Count 5, EndsDistance 3, BifurcationsDistance 6,
// DirDiff 21, EdgeDistance 10 (and TwoDistance 3 for the light variant).
constexpr nfe::BadMinutiaeSettings kFull{15, 5, 3, 6, 21, 3, 10, 65535, 65535};

std::vector<Found> Eliminate(const std::vector<NFMinutia>& minutiae, const TestImage& orientations,
                             bool light = false, const nfe::BadMinutiaeSettings& settings = kFull) {
  const ObjectPtr record = EmptyRecord(orientations.Width(), orientations.Height());
  NFSubRecord& set = RecordFields(record).SubRecord;
  for (const NFMinutia& m : minutiae) EXPECT_EQ(nfe::AppendMinutia(&set, m), N_OK);
  EXPECT_EQ(nfe::NfeEliminateBadMinutiae(set, orientations.Image(), light, settings), N_OK);
  EXPECT_EQ(set.Minutiae.Count, set.MinutiaeNeighbors.Count);
  return MinutiaeOf(set);
}

TEST(BadMinutiae, FacingPairs) {
  const TestImage usable(200, 200, 0);
  struct Case {
    const char* name;
    std::vector<NFMinutia> pair;
    bool deleted;
  };
  const Case cases[] = {
      {"endings 2 apart pointing at each other", {MinutiaAt(100, 100, 1, 0), MinutiaAt(102, 100, 1, 128)}, true},
      {"endings 2 apart nearly facing", {MinutiaAt(100, 100, 1, 10), MinutiaAt(102, 100, 1, 128)}, true},
      {"endings 2 apart, 21 off facing", {MinutiaAt(100, 100, 1, 21), MinutiaAt(102, 100, 1, 128)}, false},
      {"endings 2 apart pointing alike", {MinutiaAt(100, 100, 1, 0), MinutiaAt(102, 100, 1, 0)}, false},
      {"endings 5 apart facing", {MinutiaAt(100, 100, 1, 0), MinutiaAt(105, 100, 1, 128)}, false},
      {"bifurcations 5 apart facing", {MinutiaAt(100, 100, 2, 64), MinutiaAt(100, 105, 2, 192)}, true},
      {"bifurcations 6 apart facing", {MinutiaAt(100, 100, 2, 64), MinutiaAt(100, 106, 2, 192)}, false},
      {"an ending and a bifurcation 5 apart facing", {MinutiaAt(100, 100, 1, 64), MinutiaAt(100, 105, 2, 192)},
       false},
  };
  for (const Case& c : cases) {
    const std::vector<Found> left = Eliminate(c.pair, usable);
    EXPECT_EQ(left.size(), c.deleted ? 0u : 2u) << c.name;
  }
}

TEST(BadMinutiae, CrowdingCountsOthersWithinTheDistance) {
  // A centre with n others on a ring of radius 10 (within 15 of it, each
  // seeing only the centre and its two ring neighbours): with 5 the centre
  // stays, with 6 it goes.
  const TestImage usable(200, 200, 0);
  for (const NInt others : {5, 6}) {
    std::vector<NFMinutia> minutiae = {MinutiaAt(100, 100, 1, 0)};
    for (NInt k = 0; k < others; ++k) {
      const double angle = 2 * 3.14159265358979 * k / others;
      minutiae.push_back(MinutiaAt(100 + static_cast<NInt>(std::lround(10 * std::cos(angle))),
                                   100 + static_cast<NInt>(std::lround(10 * std::sin(angle))), 1, 0));
    }
    const std::vector<Found> left = Eliminate(minutiae, usable);
    const bool centreKept = !left.empty() && left.front().x == 100 && left.front().y == 100;
    EXPECT_EQ(centreKept, others == 5) << others << " others";
    // The ring stays either way.
    EXPECT_EQ(left.size(), 6u) << others << " others";
  }
}

TEST(BadMinutiae, EdgeAndUnusableArea) {
  TestImage orientations(200, 200, 0);
  orientations.At(160, 100) |= 0x80;
  const std::vector<NFMinutia> minutiae = {
      MinutiaAt(9, 100, 1, 0),     // closer than 10 to the left edge
      MinutiaAt(10, 100, 1, 0),    // exactly 10: stays
      MinutiaAt(100, 190, 1, 0),   // y + 10 reaches the height
      MinutiaAt(150, 100, 1, 0),   // the unusable pixel is 10 away
      MinutiaAt(149, 60, 1, 0),    // far from it
      MinutiaAt(100, 100, 1, 0),
  };
  const std::vector<Found> expected = {{10, 100, 1, 0}, {149, 60, 1, 0}, {100, 100, 1, 0}};
  EXPECT_EQ(Eliminate(minutiae, orientations), expected);
  nfe::BadMinutiaeSettings narrow = kFull;
  narrow.maxX = 120;
  const std::vector<Found> storable = {{10, 100, 1, 0}, {100, 100, 1, 0}};
  EXPECT_EQ(Eliminate({minutiae[1], minutiae[4], minutiae[5]}, orientations, false, narrow), storable);
}

TEST(BadMinutiae, LightVariantDeletesAnyCloseTwo) {
  const TestImage usable(200, 200, 0);
  const std::vector<NFMinutia> minutiae = {MinutiaAt(100, 100, 1, 0), MinutiaAt(102, 102, 2, 0),
                                           MinutiaAt(120, 100, 1, 0), MinutiaAt(123, 100, 1, 128)};
  const std::vector<Found> expected = {{120, 100, 1, 0}, {123, 100, 1, 128}};
  EXPECT_EQ(Eliminate(minutiae, usable, true), expected);
}

TEST(BadMinutiae, KeptMinutiaeKeepTheirOwnNeighbourRecords) {
  // Three minutiae that name each other with known ridge counts; the
  // middle one is deleted. The others keep their records, renumbered, and
  // their slots naming the deleted one become empty.
  const TestImage usable(200, 200, 0);
  const ObjectPtr record = EmptyRecord(200, 200);
  NFSubRecord& set = RecordFields(record).SubRecord;
  const NFMinutia minutiae[] = {MinutiaAt(50, 50, 1, 0), MinutiaAt(5, 50, 1, 0), MinutiaAt(150, 150, 2, 0)};
  for (const NFMinutia& m : minutiae) ASSERT_EQ(nfe::AppendMinutia(&set, m), N_OK);
  set.MinutiaeNeighbors.Items[0].Count = 2;
  set.MinutiaeNeighbors.Items[0].Neighbors[0] = {1, 7};
  set.MinutiaeNeighbors.Items[0].Neighbors[1] = {2, 9};
  set.MinutiaeNeighbors.Items[2].Count = 1;
  set.MinutiaeNeighbors.Items[2].Neighbors[0] = {0, 4};
  ASSERT_EQ(nfe::NfeEliminateBadMinutiae(set, usable.Image(), false, kFull), N_OK);
  ASSERT_EQ(set.Minutiae.Count, 2);
  EXPECT_EQ(set.MinutiaeNeighbors.Items[0].Neighbors[0].Index, -1);
  EXPECT_EQ(set.MinutiaeNeighbors.Items[0].Neighbors[0].RidgeCount, 255);
  EXPECT_EQ(set.MinutiaeNeighbors.Items[0].Neighbors[1].Index, 1);
  EXPECT_EQ(set.MinutiaeNeighbors.Items[0].Neighbors[1].RidgeCount, 9);
  EXPECT_EQ(set.MinutiaeNeighbors.Items[1].Count, 1);
  EXPECT_EQ(set.MinutiaeNeighbors.Items[1].Neighbors[0].Index, 0);
  EXPECT_EQ(set.MinutiaeNeighbors.Items[1].Neighbors[0].RidgeCount, 4);
}

}  // namespace
}  // namespace fingertest
