// Ridge counts between drawn minutiae: what a segment counts, the zones
// where it gives up, and the count taken from the other side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extractors/finger/drawing/DrawnPrint.h"
#include "extractors/finger/drawing/MinutiaSets.h"
#include "finger/minutiae/MinutiaLists.h"
#include "finger/ridgecounts/RidgeCounts.h"

namespace fingertest {
namespace {

constexpr NInt kEightNeighbors = 2;
constexpr nfe::RidgeCountSettings kAllPairs{true, 4, 10};

struct Counted {
  // The ridge count in a's record of the slot naming b, and the other way.
  NInt fromA;
  NInt fromB;
  // Every slot that names no minutia holds 255.
  bool emptySlotsUnknown;
};

NInt SlotCount(const NFMinutiaNeighborList& record, NInt neighbour) {
  for (NInt s = 0; s < record.Count; ++s) {
    if (record.Neighbors[s].Index == neighbour) return record.Neighbors[s].RidgeCount;
  }
  return -2;
}

// Scratch of a print's size whose rows do not lie one stride apart: each
// row a pixel further on than the last.
class ScatteredImage {
 public:
  ScatteredImage(NUInt width, NUInt height) : pixels_(std::size_t{height} * (width + height)), rows_(height) {
    for (NUInt y = 0; y < height; ++y) rows_[y] = pixels_.data() + std::size_t{y} * width + y * (y + 1) / 2;
  }
  nfe::RowImage Image(NUInt width) const { return {width, static_cast<NUInt>(rows_.size()), rows_.data()}; }

 private:
  std::vector<NByte> pixels_;
  std::vector<NByte*> rows_;
};

Counted Count(const DrawnPrint& print, const std::vector<NFMinutia>& minutiae, const nfe::RidgeCountSettings& settings,
              bool scatteredWork = false) {
  const ObjectPtr record = EmptyRecord(print.binary.Width(), print.binary.Height(), kEightNeighbors);
  NFSubRecord& set = RecordFields(record).SubRecord;
  for (const NFMinutia& m : minutiae) EXPECT_EQ(nfe::AppendMinutia(&set, m), N_OK);
  TestImage work(print.binary.Width(), print.binary.Height());
  const ScatteredImage scattered(print.binary.Width(), print.binary.Height());
  const std::string skeleton = Drawing(print.binary);
  EXPECT_EQ(nfe::NfeRidgeCounts(set, RecordFields(record), print.binary.Image(), print.orientations.Image(),
                                scatteredWork ? scattered.Image(print.binary.Width()) : work.Image(), settings),
            N_OK);
  EXPECT_EQ(Drawing(print.binary), skeleton) << "the skeleton is left as it was";
  bool emptyUnknown = true;
  for (NInt i = 0; i < set.MinutiaeNeighbors.Count; ++i) {
    const NFMinutiaNeighborList& r = set.MinutiaeNeighbors.Items[i];
    for (NInt s = 0; s < r.Count; ++s) emptyUnknown &= r.Neighbors[s].Index != -1 || r.Neighbors[s].RidgeCount == 255;
  }
  return {SlotCount(set.MinutiaeNeighbors.Items[0], 1), SlotCount(set.MinutiaeNeighbors.Items[1], 0), emptyUnknown};
}

TEST(RidgeCounts, CountsEachRidgeTheSegmentCrossesOnce) {
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> drawing;
    NInt expected;
  };
  // a ends at (3, 2) pointing left, b at (13, 2) pointing right.
  const Case cases[] = {
      {"no ridge between them gives 1",
       {"..................", "..................", "####.........#####", ".................."}, 1},
      {"one ridge between them gives 2",
       {"..................", ".......#..........", "####...#.....#####", ".......#..........", ".................."},
       2},
      {"a hairpin the segment crosses twice is one ridge",
       {"..................", ".......#..#.......", "####...#..#..#####", ".......#..#.......", ".......####.......",
        ".................."},
       2},
      {"two separate ridges give 3",
       {"..................", ".......#..#.......", "####...#..#..#####", ".......#..#.......", ".................."},
       3},
  };
  for (const Case& c : cases) {
    const DrawnPrint print = Draw(c.drawing, 3);
    // Work rows that are not one stride apart count alike.
    for (const bool scatteredWork : {false, true}) {
      const Counted counted = Count(
          print, {MinutiaAt(print.X(3), print.Y(2), 1, 128), MinutiaAt(print.X(13), print.Y(2), 1, 0)}, kAllPairs,
          scatteredWork);
      EXPECT_EQ(counted.fromA, c.expected) << c.name << (scatteredWork ? ", scattered work rows" : "");
      EXPECT_EQ(counted.fromB, c.expected) << c.name << (scatteredWork ? ", scattered work rows" : "");
      EXPECT_TRUE(counted.emptySlotsUnknown) << c.name;
    }
  }
}

TEST(RidgeCounts, UncertainZonesGiveUnknownUnlessEveryPairIsCounted) {
  // A third minutia (a bifurcation) sits one pixel below the segment.
  const DrawnPrint print = Draw({"..................", ".......#..........", "####...#.....#####", ".......#..........",
                                 "......#.#.........", ".....#...#........", ".................."},
                                3);
  const std::vector<NFMinutia> minutiae = {MinutiaAt(print.X(3), print.Y(2), 1, 128),
                                           MinutiaAt(print.X(13), print.Y(2), 1, 0)};
  const nfe::RidgeCountSettings uncertain{false, 2, 10};
  EXPECT_EQ(Count(print, minutiae, uncertain).fromA, 255);
  EXPECT_EQ(Count(print, minutiae, uncertain).fromB, 255);
  EXPECT_EQ(Count(print, minutiae, kAllPairs).fromA, 2);
  // Far enough from the segment for a window of 0 the zone no longer
  // matters.
  const nfe::RidgeCountSettings narrow{false, 0, 10};
  EXPECT_EQ(Count(print, minutiae, narrow).fromA, 2);
}

TEST(RidgeCounts, AMissingCountIsTakenFromTheOtherSide) {
  // From a = (0, 0) to b = (5, 2) the segment passes (4, 1); back from b it
  // passes (4, 2) and (3, 2). An unusable pixel at (4, 1) stops only the
  // first: a's slot takes b's count.
  DrawnPrint print = Draw({"#.........", "..........", ".....####.", ".........."}, 3);
  print.binary.At(print.X(0) - 1, print.Y(0)) = 0;
  print.binary.At(print.X(0) - 2, print.Y(0)) = 0;
  print.orientations.At(print.X(4), print.Y(1)) |= 0x80;
  const std::vector<NFMinutia> minutiae = {MinutiaAt(print.X(0), print.Y(0), 1, 128),
                                           MinutiaAt(print.X(5), print.Y(2), 1, 0)};
  const Counted counted = Count(print, minutiae, {false, 0, 10});
  EXPECT_EQ(counted.fromB, 1);
  EXPECT_EQ(counted.fromA, 1);
}

// 255 means no count, so a larger count is stored as 254. Neighbours lie
// at most 254 pixels apart and a segment counts at most one ridge a step;
// single-pixel ridges beside the segment, alternately above and below it,
// put one beside every step, which reaches the largest counts there are.
TEST(RidgeCounts, CountsAbove254AreStoredAs254) {
  constexpr NInt kLength = 254;
  const struct {
    NInt ridges;
    NInt stored;
  } cases[] = {{252, 253}, {253, 254}, {254, 254}, {255, 254}};
  for (const auto& c : cases) {
    std::string above(kLength + 1, '.');
    const std::string segment(kLength + 1, '.');
    std::string below(kLength + 1, '.');
    for (NInt step = 0; step < c.ridges; ++step) (step % 2 == 0 ? above : below)[step] = '#';
    const DrawnPrint print = Draw({above, segment, below}, 3);
    // Minutiae of no ridge type erase nothing round them.
    const Counted counted = Count(
        print, {MinutiaAt(print.X(0), print.Y(1), 0, 0), MinutiaAt(print.X(kLength), print.Y(1), 0, 128)}, kAllPairs);
    EXPECT_EQ(counted.fromA, c.stored) << c.ridges << " ridges";
    EXPECT_EQ(counted.fromB, c.stored) << c.ridges << " ridges";
  }
}

}  // namespace
}  // namespace fingertest
