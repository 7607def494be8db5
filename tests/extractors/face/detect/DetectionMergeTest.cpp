/*
 * Checks how overlapping face boxes are joined and thinned out. The first tests call the pairwise
 * predicates for nearness, roll and overlap directly at their limits. The later ones mostly feed a
 * list through Merge, which groups near boxes and replaces each group by one mean box. Without
 * rolls the mean is plain; with rolls it is weighted by Score, and merged boxes that still overlap
 * then compete by Score. The last test runs that suppression step on its own list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "extractors/face/FaceTestSupport.h"
#include "face/detect/DetectionMerge.h"
#include "support/ErrorTestSupport.h"

namespace {

using facetest::DetectionList;
using facetest::FieldsOf;

// Score of a box whose merge weight with rolls is weight: 45 x 1024 weighs
// 1, 75 x 1024 weighs 101.
constexpr NUInt ScoreOfWeight(NUInt weight) { return 46080 + (weight - 1) * 30720 / 100; }

// A square box. The default Score, 61440, lies midway between the limits of ScoreOfWeight and so
// weighs 51.
NleDetection Box(NInt x, NInt y, NInt width, NShort roll = 0, NUInt score = 60 * 1024) {
  return {x, y, width, width, 0, 0, roll, score};
}

// Each call fills its own input and output lists, so cases can't affect one another. Failures are
// reported with EXPECT because ASSERT can't be used in a function that returns a value.
std::vector<NleDetection> Merge(const std::vector<NleDetection>& boxes, bool withRoll) {
  DetectionList in, out;
  for (const auto& box : boxes) EXPECT_EQ(N_LIST_ADD(in.list, box), N_OK);
  EXPECT_EQ(NleMergeDetections(&in.list, &out.list, withRoll ? NTrue : NFalse), N_OK);
  return out.Items();
}

// The limit follows the larger width: a third of 100 admits a difference of 33 but not 34, in
// either argument order. For the 32-bit corners the difference is 2^32 - 1, which would wrap to -1
// and look near if subtracted in 32 bits.
TEST(DetectionMerge, NearnessComparesWidthsAndCornersWithinAThird) {
  const struct {
    const char* name;
    NleDetection a, b;
    NBool near;
  } cases[] = {
      {"widths 100 and 67, corners 33 apart", Box(0, 0, 100), Box(33, 33, 67), 1},
      {"widths 100 and 66", Box(0, 0, 100), Box(0, 0, 66), 0},
      {"widths 67 and 100, order swapped", Box(33, -33, 67), Box(0, 0, 100), 1},
      {"X 34 apart", Box(0, 0, 100), Box(34, 0, 100), 0},
      {"Y 34 apart", Box(0, 0, 100), Box(0, -34, 100), 0},
      {"heights are not compared", {0, 0, 100, 10, 0, 0, 0, 0}, {0, 0, 100, 300, 0, 0, 0, 0}, 1},
      {"a box without width", Box(0, 0, 0), Box(0, 0, 0), 0},
      {"a negative width", Box(0, 0, -100), Box(0, 0, 100), 0},
      {"corners at the ends of the 32-bit range", Box(INT32_MIN, 0, 100), Box(INT32_MAX, 0, 100),
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NleDetectionsAreNear(c.a, c.b), c.near);
  }
}

// The boxes coincide, so the roll alone decides. The limit is 45 degrees inclusive, measured
// around the circle: 180 and -150 are 30 apart, while 150 and -150 are 60 apart.
TEST(DetectionMerge, NearnessInRollAllowsNeighbouringClassifiersOnly) {
  const struct {
    NShort a, b;
    NBool near;
  } cases[] = {{0, 30, 1},      {0, 45, 1},   {0, 46, 0},    {0, 60, 0}, {150, -150, 0},
               {180, -150, 1}, {-180, 180, 1}, {90, -90, 0}, {0, 600, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
    EXPECT_EQ(NleDetectionsAreNearInRoll(Box(0, 0, 100, c.a), Box(0, 0, 100, c.b)), c.near);
  }
}

// The share is taken of the smaller area, so a 20 x 20 box inside a 400 x 400 one overlaps fully.
// A box without area must be refused explicitly, as 0 is at least 45% of 0.
TEST(DetectionMerge, OverlapIsAtLeast45PercentOfTheSmallerBox) {
  const struct {
    const char* name;
    NleDetection a, b;
    NLong intersection;
    NBool overlap;
  } cases[] = {
      {"45 of 100 columns", Box(0, 0, 100), Box(55, 0, 100), 4500, 1},
      {"44 of 100 columns", Box(0, 0, 100), Box(56, 0, 100), 4400, 0},
      {"a small box inside a large one", Box(0, 0, 400), Box(10, 10, 20), 400, 1},
      {"boxes that touch", Box(0, 0, 10), Box(10, 0, 10), 0, 0},
      {"boxes apart", Box(0, 0, 10), Box(11, 0, 10), 0, 0},
      {"a box without area", Box(5, 5, 0), Box(0, 0, 10), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NleDetectionIntersection(c.a, c.b), c.intersection);
    EXPECT_EQ(NleDetectionsOverlap(c.a, c.b), c.overlap);
  }
}

TEST(DetectionMerge, GroupsAreTheTransitiveClosureInTheOrderOfTheirFirstBox) {
  // 0 and 2 are not near each other, but both are near 3; 1 stands alone.
  const std::vector<NleDetection> boxes = {Box(0, 0, 90), Box(500, 500, 90), Box(60, 0, 90),
                                           Box(30, 0, 90)};
  // With width 90 the corners may differ by 30, so the boxes at X 0, 30 and 60 form a chain whose
  // mean is 30.
  const auto merged = Merge(boxes, false);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(FieldsOf(merged[0]), FieldsOf(NleDetection{30, 0, 90, 90, 0, 0, 0, 60 * 1024}));
  EXPECT_EQ(FieldsOf(merged[1]), FieldsOf(boxes[1]));
}

TEST(DetectionMerge, ALoneBoxKeepsEveryFieldAndAGroupTakesItsMeanAndHighestScore) {
  const NleDetection alone{1000, 1000, 50, 60, 7, 8, 9, 1};
  const auto merged = Merge({Box(0, 0, 100, 0, 10), alone, Box(3, 4, 103, 0, 30)}, false);
  // The group's means are 1.5, 2 and 101.5, giving 1, 2 and 101.
  ASSERT_EQ(merged.size(), 2u);
  // Means truncate toward zero.
  EXPECT_EQ(FieldsOf(merged[0]), FieldsOf(NleDetection{1, 2, 101, 101, 0, 0, 0, 30}));
  EXPECT_EQ(FieldsOf(merged[1]), FieldsOf(alone));
}

// A plain mean of 150, 180 and -150 would be 60, facing the wrong way. In the last case the mean
// is about 29.7, so the roll is rounded, not truncated like the corners.
TEST(DetectionMerge, WithRollsTheMeanRollIsCircularAndWeightedByScore) {
  const struct {
    const char* name;
    std::vector<std::pair<NShort, NUInt>> rollsAndWeights;
    NShort roll;
  } cases[] = {
      // 150 and -150 join through 180.
      {"150, 180 and -150", {{150, 1}, {180, 1}, {-150, 1}}, 180},
      {"30 and 60", {{30, 1}, {60, 1}}, 45},
      {"-30 and 0", {{-30, 1}, {0, 1}}, -15},
      {"30 weighing 101 and 0 weighing 1", {{30, 101}, {0, 1}}, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NleDetection> boxes;
    for (const auto& [roll, weight] : c.rollsAndWeights) {
      boxes.push_back(Box(0, 0, 100, roll, ScoreOfWeight(weight)));
    }
    const auto merged = Merge(boxes, true);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].Roll, c.roll);
  }
}

// The weight of a box is its Score's share between 45% and 75%, computed in
// floating point: a Score below 45% weighs 1 rather than wrapping to a huge
// weight.
TEST(DetectionMerge, WithRollsBoxesWeighFromOneTo101) {
  const struct {
    const char* name;
    NUInt lowScore;
    NInt x;
  } cases[] = {
      {"both weigh 1", ScoreOfWeight(1), 85},
      {"a Score below 45% weighs 1", 1024, 85},
      {"a Score above 75% weighs 101", 200 * 1024, (70 * 101 + 100) / 102},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto merged =
        Merge({Box(100, 0, 100, 0, ScoreOfWeight(1)), Box(70, 0, 100, 0, c.lowScore)}, true);
    // Equal weights give (100 + 70) / 2 = 85; weights 1 and 101 give 7170 / 102, truncated to 70.
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].X, c.x);
  }
}

TEST(DetectionMerge, WithRollsOverlappingMergedBoxesKeepOnlyTheHigherScore) {
  const struct {
    const char* name;
    NUInt scoreA, scoreB;
    std::vector<NUInt> kept;
  } cases[] = {
      {"the second scores higher", 100, 200, {200}},
      {"the first scores higher", 200, 100, {200}},
      {"equal Scores keep both", 150, 150, {150, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rolls 0 and 60 never merge; the boxes share 45% of their area.
    const auto merged = Merge({Box(0, 0, 100, 0, c.scoreA), Box(55, 0, 100, 60, c.scoreB)}, true);
    std::vector<NUInt> kept;
    for (const auto& box : merged) kept.push_back(box.Score);
    EXPECT_EQ(kept, c.kept);
  }
}

// Going on after its removal, box 0 with Score 10 would also remove box 2 with Score 5.
TEST(DetectionMerge, SuppressionEndsABoxsComparisonsOnceItIsRemoved) {
  // Box 0 overlaps 1 and 2, which lie apart: 1 removes 0, and 2 stays since
  // removed boxes remove no others.
  DetectionList list;
  for (const auto& box : {Box(50, 0, 100, 0, 10), Box(0, 0, 100, 0, 20), Box(100, 0, 100, 0, 5)}) {
    ASSERT_EQ(N_LIST_ADD(list.list, box), N_OK);
  }
  ASSERT_EQ(NleSuppressOverlaps(&list.list), N_OK);
  std::vector<NUInt> kept;
  for (const auto& box : list.Items()) kept.push_back(box.Score);
  EXPECT_EQ(kept, (std::vector<NUInt>{20, 5}));

  EXPECT_EQ(NleSuppressOverlaps(nullptr), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pMerged is NULL", u"pMerged");
}

}  // namespace
