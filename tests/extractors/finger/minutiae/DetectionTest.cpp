// Detection on drawn skeletons: which pixels become endings and
// bifurcations, with which directions, and the attributes they get.
#include <gtest/gtest.h>

#include "extractors/finger/drawing/DrawnPrint.h"
#include "extractors/finger/drawing/MinutiaSets.h"
#include "finger/minutiae/Detection.h"
#include "finger/minutiae/MinutiaAttributes.h"
#include "finger/skeleton/Trace.h"

namespace fingertest {
namespace {

// Short lengths keep the drawings small: traces stop after 6 steps, an
// ending needs 5, a branch 4.
constexpr nfe::DetectionSettings kSmall{6, 5, 4, false, false, true, 2, -1};

std::vector<Found> Detect(const DrawnPrint& print, const nfe::DetectionSettings& settings = kSmall) {
  const ObjectPtr record = EmptyRecord(print.binary.Width(), print.binary.Height());
  NFSubRecord& set = RecordFields(record).SubRecord;
  EXPECT_EQ(nfe::NfeDetectMinutiae(print.binary.Image(), nullptr, print.orientations.Image(), nullptr, &set, settings),
            N_OK);
  EXPECT_EQ(set.Minutiae.Count, set.MinutiaeNeighbors.Count);
  return MinutiaeOf(set);
}

// A stem from the left that forks at (16, 5) into two diagonals.
const std::initializer_list<std::string_view> kFork = {
    ".......................",
    "...................#...",
    "..................#....",
    ".................#.....",
    "................#......",
    "..##############.......",
    "................#......",
    ".................#.....",
    "..................#....",
    "...................#...",
    ".......................",
};

TEST(Detection, EndingsPointAlongTheirRidge) {
  const DrawnPrint print = Draw({"................", "................", "...##########...", "................",
                                 "................"},
                                2);
  const std::vector<Found> expected = {{print.X(3), print.Y(2), 1, 0}, {print.X(12), print.Y(2), 1, 128}};
  EXPECT_EQ(Detect(print), expected);
}

TEST(Detection, ForkGivesABifurcationBetweenItsBranches) {
  // Stem 128, branches 224 and 32: the two branches are closest, and their
  // circular mean points straight on.
  const DrawnPrint print = Draw(kFork, 2);
  const std::vector<Found> found = Detect(print);
  const Found bifurcation{print.X(15), print.Y(5), 2, 0};
  EXPECT_NE(std::find(found.begin(), found.end(), bifurcation), found.end()) << ::testing::PrintToString(found);
  EXPECT_EQ(std::count_if(found.begin(), found.end(), [](const Found& m) { return m.type == 2; }), 1);
}

TEST(Detection, ShortRidgesAndBranchesGiveNothing) {
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> drawing;
    // Everything found, or -1 where the endings do not matter.
    NInt found;
  };
  const Case cases[] = {
      {"a ridge of four pixels is shorter than the ending minimum", {"........", "..####..", "........"}, 0},
      {"a fork with a branch of two pixels",
       {"...............", "...............", "..##########...", "............#..", ".............#.",
        "..............."},
       -1},
  };
  for (const Case& c : cases) {
    const DrawnPrint print = Draw(c.drawing, 2);
    const std::vector<Found> found = Detect(print);
    EXPECT_EQ(std::count_if(found.begin(), found.end(), [](const Found& m) { return m.type == 2; }), 0) << c.name;
    if (c.found >= 0) {
      EXPECT_EQ(static_cast<NInt>(found.size()), c.found) << c.name;
    }
  }
}

TEST(Detection, NothingInTheTwoOuterRowsAndColumnsOrTheUnusableArea) {
  // The vertical ridge ends in row 1 and in row 10: the first is in the
  // outer rows, the second on a pixel marked unusable.
  DrawnPrint print = Draw({".........", ".........", "....#....", "....#....", "....#....", "....#....", "....#....",
                           "....#....", "....#....", "....#....", "....#....", "....#....", ".........", "........."},
                          0);
  EXPECT_EQ(Detect(print).size(), 2u);
  print.orientations.At(4, 11) |= 0x80;
  print.binary.At(4, 1) = 0;
  const std::vector<Found> found = Detect(print);
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

TEST(Detection, BranchHeuristicsRejectATightFork) {
  // Two branches leave to the right; the third leaves to the left and
  // turns back, so that all three end within 59 of each other: no
  // bifurcation has that shape. Without the heuristics the fork counts,
  // with the mean of its two closest branches (248 and 8).
  const DrawnPrint print = Draw({"..................", "..........#######.", ".........##.......",
                                 "........#.#######.", "........#.........", ".........######...",
                                 ".................."},
                                2);
  nfe::DetectionSettings plain = kSmall;
  plain.branchHeuristics = false;
  const auto bifurcations = [](const std::vector<Found>& found) {
    return std::count_if(found.begin(), found.end(), [](const Found& m) { return m.type == 2; });
  };
  EXPECT_EQ(bifurcations(Detect(print)), 0);
  const std::vector<Found> found = Detect(print, plain);
  EXPECT_EQ(bifurcations(found), 1);
  const Found fork{print.X(10), print.Y(2), 2, 0};
  EXPECT_NE(std::find(found.begin(), found.end(), fork), found.end()) << ::testing::PrintToString(found);
}

TEST(Detection, AttributesOfTheMinutiae) {
  const DrawnPrint print = Draw({"................", "................", "...##########...", "................",
                                 "................"},
                                2);
  TestImage coherence(print.binary.Width(), print.binary.Height(), 0);
  TestImage g(print.binary.Width(), print.binary.Height(), 77);
  const ObjectPtr record = EmptyRecord(print.binary.Width(), print.binary.Height());
  NFSubRecord& set = RecordFields(record).SubRecord;
  nfe::DetectionSettings settings = kSmall;
  settings.curvatureWindow = 3;
  const nfe::RowImage coherenceImage = coherence.Image();
  const nfe::RowImage gImage = g.Image();
  ASSERT_EQ(nfe::NfeDetectMinutiae(print.binary.Image(), &coherenceImage, print.orientations.Image(), &gImage, &set,
                                   settings),
            N_OK);
  ASSERT_EQ(set.Minutiae.Count, 2);
  for (NInt i = 0; i < 2; ++i) {
    // Coherence 0 everywhere is quality 1, never 0 ("not computed").
    EXPECT_EQ(set.Minutiae.Items[i].Quality, 1);
    EXPECT_EQ(set.Minutiae.Items[i].Curvature, 0);
    EXPECT_EQ(set.Minutiae.Items[i].G, 77);
    EXPECT_EQ(set.MinutiaeNeighbors.Items[i].Count, 0);
    EXPECT_EQ(set.MinutiaeNeighbors.Items[i].Neighbors[15].Index, -1);
    EXPECT_EQ(set.MinutiaeNeighbors.Items[i].Neighbors[15].RidgeCount, 255);
  }
}

TEST(Detection, QualityAndCurvatureValues) {
  TestImage coherence = MakeImage(9, 9, [](NInt x, NInt) { return x < 4 ? 255 : 0; });
  // Window 1 at (4, 4): columns 3 .. 5, one of them 255: s = 765, n = 9.
  EXPECT_EQ(nfe::NfeMinutiaQuality(coherence.Image(), 4, 4, 1), (200 * 765 + 255 * 9) / (510 * 9));
  // Clipped at the corner: 4 pixels of 255.
  EXPECT_EQ(nfe::NfeMinutiaQuality(coherence.Image(), 0, 0, 1), (200 * 1020 + 255 * 4) / (510 * 4));
  // Orientations at right angles to the centre's in half the window: each
  // contributes 64, so the curvature is 255 s / (64 n).
  TestImage orientations = MakeImage(5, 5, [](NInt x, NInt y) { return x == 2 && y == 2 ? 10 : (x < 2 ? 74 : 10); });
  EXPECT_EQ(nfe::NfeMinutiaCurvature(orientations.Image(), 2, 2, 2), 255 * (10 * 64) / (64 * 25));
}

TEST(Detection, CircularMeanAndDifference) {
  const std::tuple<NInt, NInt, NInt, NInt> cases[] = {
      {250, 10, 2, 16}, {10, 250, 2, 16}, {0, 128, 64, 128}, {100, 120, 110, 20}, {0, 129, 192, 127}};
  for (const auto& [p, q, mean, difference] : cases) {
    EXPECT_EQ(nfe::CircularMean(p, q), mean) << p << " " << q;
    EXPECT_EQ(nfe::CircularDifference(p, q), difference) << p << " " << q;
  }
}

}  // namespace
}  // namespace fingertest
