// Lines and eyes elimination on drawn skeletons: which gaps are joined and
// which loops and bridges are opened.
#include <gtest/gtest.h>

#include <cmath>

#include "extractors/finger/drawing/DrawnPrint.h"
#include "finger/elimination/EyesElimination.h"
#include "finger/elimination/LinesElimination.h"

namespace fingertest {
namespace {

constexpr nfe::LinesSettings kLines{6, 4, false, false, 5, 117};
// The full defaults of eyes elimination.
constexpr nfe::EyesSettings kEyes{30, false, {117, 100, 75, 53, 32}, 10, 15, 5, 3, 43};

struct Case {
  const char* name;
  std::initializer_list<std::string_view> before;
  std::initializer_list<std::string_view> after;
};

TEST(LinesElimination, JoinsFacingEndingsAcrossAClearGap) {
  const Case cases[] = {
      {"a one-pixel gap is joined",
       {"...................", "#########.#########", "..................."},
       {"...................", "###################", "..................."}},
      {"a three-pixel gap is joined",
       {"....................", "#########...########", "...................."},
       {"....................", "####################", "...................."}},
      {"a gap crossed by another ridge is not",
       {"....................", "...........#........", "#########..#.#######", "...........#........",
        "...................."},
       {"....................", "...........#........", "#########..#.#######", "...........#........",
        "...................."}},
      {"an ending shorter than the minimum is never joined",
       {"....................", "..........###.######", "...................."},
       {"....................", "..........###.######", "...................."}},
      {"endings that do not face each other are not",
       {"....................", "#########...........", "....................", "....................",
        "............########", "...................."},
       {"....................", "#########...........", "....................", "....................",
        "............########", "...................."}},
  };
  for (const Case& c : cases) {
    DrawnPrint print = Draw(c.before, 1);
    ASSERT_EQ(nfe::NfeEliminateLines(print.binary.Image(), print.orientations.Image(), kLines), N_OK);
    EXPECT_EQ(Drawing(print.binary), Drawing(c.after, 1)) << c.name;
  }
}

TEST(LinesElimination, ClearLine) {
  const DrawnPrint print = Draw({"#....", ".....", "..#..", "....."});
  const nfe::RowImage image = print.binary.Image();
  EXPECT_TRUE(nfe::NfeLineIsClear(image, 0, 0, 4, 0));
  EXPECT_FALSE(nfe::NfeLineIsClear(image, 0, 0, 4, 4));
  EXPECT_FALSE(nfe::NfeLineIsClear(image, 0, 0, 0, 0));
  // The target itself is not visited.
  EXPECT_TRUE(nfe::NfeLineIsClear(image, 0, 2, 2, 2));
}

TEST(LinesElimination, UnusableEndingsAreNotJoined) {
  DrawnPrint print = Draw({"....................", "#########...########", "...................."}, 1);
  const std::string before = Drawing(print.binary);
  for (NUInt y = 0; y < print.orientations.Height(); ++y) {
    for (NUInt x = 0; x < print.orientations.Width(); ++x) print.orientations.At(x, y) |= 0x80;
  }
  ASSERT_EQ(nfe::NfeEliminateLines(print.binary.Image(), print.orientations.Image(), kLines), N_OK);
  EXPECT_EQ(Drawing(print.binary), before);
}

TEST(EyesElimination, OpensALoopAtItsLongerBranch) {
  const Case cases[] = {
      {"a loop closed at its bifurcation loses its longer side",
       {"............", "......###...", ".....#...#..", "#####.....#.", ".....#...#..", "......###...",
        "............"},
       {"............", "............", "............", "#####.......", ".....#......", "............",
        "............"}},
      {"a plain fork stays",
       {"............", "........#...", ".......#....", "......#.....", "######......", "......#.....",
        ".......#....", "........#...", "............"},
       {"............", "........#...", ".......#....", "......#.....", "######......", "......#.....",
        ".......#....", "........#...", "............"}},
  };
  for (const Case& c : cases) {
    DrawnPrint print = Draw(c.before, 22);
    nfe::NfeEliminateEyes(print.binary.Image(), print.orientations.Image(), kEyes);
    EXPECT_EQ(Drawing(print.binary), Drawing(c.after, 22)) << c.name;
  }
}

// Two narrow forks, "<" and ">", whose vertices (14, 5) and (17, 5) a
// bridge of two pixels joins.
TestImage ForksJoinedByABridge(NInt margin) {
  TestImage image(30 + 2 * static_cast<NUInt>(margin), 11 + 2 * static_cast<NUInt>(margin), 255);
  const auto ridge = [&](NInt x, NInt y) { image.At(x + margin, y + margin) = 0; };
  for (NInt i = 0; i < 5; ++i) {
    for (const NInt side : {-1, 1}) {
      ridge(13 - 2 * i, 5 + side * (1 + i));
      ridge(12 - 2 * i, 5 + side * (1 + i));
      ridge(18 + 2 * i, 5 + side * (1 + i));
      ridge(19 + 2 * i, 5 + side * (1 + i));
    }
  }
  for (NInt x = 14; x <= 17; ++x) ridge(x, 5);
  return image;
}

TEST(EyesElimination, RemovesAShortBridgeBetweenNarrowForks) {
  // Each fork's own branches spread by 38 (at most 43) and the bridge has
  // 4 points (at most 5): its inner pixels go, the forks stay.
  DrawnPrint print{ForksJoinedByABridge(22), TestImage(74, 55, 0), 22};
  TestImage expected = ForksJoinedByABridge(22);
  expected.At(22 + 15, 22 + 5) = 255;
  expected.At(22 + 16, 22 + 5) = 255;
  nfe::NfeEliminateEyes(print.binary.Image(), print.orientations.Image(), kEyes);
  EXPECT_EQ(Drawing(print.binary), Drawing(expected));
  // A longer bridge than EyesEliminationLength3 stays.
  nfe::EyesSettings strict = kEyes;
  strict.length3 = 3;
  DrawnPrint kept{ForksJoinedByABridge(22), TestImage(74, 55, 0), 22};
  nfe::NfeEliminateEyes(kept.binary.Image(), kept.orientations.Image(), strict);
  EXPECT_EQ(Drawing(kept.binary), Drawing(ForksJoinedByABridge(22)));
}

// A small triangle J (10, 10), B (16, 10), E (13, 14) with a tail of 12
// pixels from each corner (left, right and down), or the star that
// replaces it: lines from the corners' floored mean C (13, 11).
TestImage TriangleOrStar(NInt margin, bool star) {
  TestImage image(40 + 2 * static_cast<NUInt>(margin), 30 + 2 * static_cast<NUInt>(margin), 255);
  const auto ridge = [&](NInt x, NInt y) { image.At(x + margin, y + margin) = 0; };
  for (NInt i = 1; i <= 12; ++i) {
    ridge(10 - i, 10);
    ridge(16 + i, 10);
    ridge(13, 14 + i);
  }
  ridge(10, 10);
  ridge(16, 10);
  ridge(13, 14);
  const std::vector<std::pair<NInt, NInt>> triangle = {{11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10},
                                                       {10, 11}, {11, 12}, {12, 13}, {16, 11}, {15, 12},
                                                       {14, 13}};
  const std::vector<std::pair<NInt, NInt>> lines = {{11, 10}, {12, 11}, {13, 11}, {14, 11},
                                                    {15, 10}, {13, 12}, {13, 13}};
  for (const auto& [x, y] : star ? lines : triangle) ridge(x, y);
  return image;
}

TEST(EyesElimination, ReplacesASmallTriangleByAStar) {
  // Two of J's branches are short (at most EyesEliminationLength1) and the
  // branch J-E ends where B's branch B-E ends: the three sides go and lines
  // from their corners' mean join the three tails.
  DrawnPrint print{TriangleOrStar(22, false), TestImage(84, 74, 0), 22};
  nfe::NfeEliminateEyes(print.binary.Image(), print.orientations.Image(), kEyes);
  EXPECT_EQ(Drawing(print.binary), Drawing(TriangleOrStar(22, true)));
}

// Two junctions J (20, 15) and B (26, 15) joined by a bridge, each with two
// arms whose directions with the bridge differ by 110, 90 and 56: both
// junctions are of class 2.
TestImage ClassTwoBridge(NInt margin, bool bridge) {
  TestImage image(48 + 2 * static_cast<NUInt>(margin), 30 + 2 * static_cast<NUInt>(margin), 255);
  const auto line = [&](NInt x0, NInt y0, NInt x1, NInt y1) {
    const NInt n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (NInt t = 0; t <= n; ++t) {
      const NInt x = x0 + static_cast<NInt>(std::lround(double(t) * (x1 - x0) / n));
      const NInt y = y0 + static_cast<NInt>(std::lround(double(t) * (y1 - y0) / n));
      image.At(x + margin, y + margin) = 0;
    }
  };
  line(19, 14, 7, 9);
  line(20, 16, 14, 23);
  line(27, 14, 39, 9);
  line(26, 16, 32, 23);
  line(20, 15, 20, 15);
  line(26, 15, 26, 15);
  if (bridge) line(21, 15, 25, 15);
  return image;
}

TEST(EyesElimination, RemovesAShortBridgeBetweenJunctionsOfClassTwo) {
  DrawnPrint print{ClassTwoBridge(22, true), TestImage(92, 74, 0), 22};
  nfe::NfeEliminateEyes(print.binary.Image(), print.orientations.Image(), kEyes);
  EXPECT_EQ(Drawing(print.binary), Drawing(ClassTwoBridge(22, false)));
}

TEST(EyesElimination, TraceLengthAboveThirtyIsTracedAsThirty) {
  // A loop of 41 pixels: with a trace length of 60 the branches would need
  // more than the 30 points a branch holds. The stage traces 30 steps, sees
  // no closed loop and leaves the skeleton as it was, without writing past
  // the branch buffers.
  std::initializer_list<std::string_view> loop = {
      "................................", "......##################........",
      ".....#..................#.......", "#####....................#......",
      ".....#..................#.......", "......##################........",
      "................................"};
  DrawnPrint print = Draw(loop, 22);
  nfe::EyesSettings settings = kEyes;
  settings.traceLength = 60;
  nfe::NfeEliminateEyes(print.binary.Image(), print.orientations.Image(), settings);
  EXPECT_EQ(Drawing(print.binary), Drawing(loop, 22));
}

TEST(EyesElimination, BranchRecordOfAFork) {
  DrawnPrint print = Draw({"........#", ".......#.", "......#..", "######...", "......#..", ".......#.",
                           "........#"},
                          3);
  nfe::BranchRecord record;
  const std::string before = Drawing(print.binary);
  nfe::NfeTraceBranches(print.binary.Image(), print.X(5), print.Y(3), 30, false, record);
  ASSERT_EQ(record.count, 3);
  // The stem first (l before the diagonals), then up and down.
  EXPECT_EQ(record.branches[0].direction, 128);
  EXPECT_EQ(record.branches[1].direction, 224);
  EXPECT_EQ(record.branches[2].direction, 32);
  EXPECT_EQ(record.d12, 64);
  for (const nfe::Branch& branch : record.branches) EXPECT_EQ(branch.end, nfe::BranchEnd::kEnded);
  EXPECT_EQ(nfe::NfeClassifyJunction(record, kEyes.classes), 0);
  nfe::RestoreBranches(print.binary.Image(), record);
  EXPECT_EQ(Drawing(print.binary), before);
}

TEST(EyesElimination, BranchRecordOfALoop) {
  DrawnPrint print = Draw({"......###...", ".....#...#..", "#####.....#.", ".....#...#..", "......###..."}, 3);
  nfe::BranchRecord record;
  nfe::NfeTraceBranches(print.binary.Image(), print.X(4), print.Y(2), 30, false, record);
  ASSERT_EQ(record.count, 3);
  // The stem, then the loop from its upper side round to its lower end; the
  // last branch steps onto that end and stops there.
  EXPECT_EQ(record.branches[0].end, nfe::BranchEnd::kEnded);
  EXPECT_EQ(record.branches[1].end, nfe::BranchEnd::kEnded);
  EXPECT_EQ(record.branches[2].end, nfe::BranchEnd::kMet);
  EXPECT_EQ(record.branches[2].count, 2);
  EXPECT_EQ(record.branches[2].Last(), record.branches[1].Last());
  EXPECT_EQ(record.branches[2].Last(), (nfe::PixelPoint{print.X(5), print.Y(3)}));
}

}  // namespace
}  // namespace fingertest
