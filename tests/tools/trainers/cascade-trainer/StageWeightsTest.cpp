/*
 * Checks how the stages of a cascade are weighed against each other and how such weights are
 * applied. The first two tests give FitStageWeights synthetic windows, faces first and non-faces
 * second. The third passes fixed weights to ApplyStageWeights on a hand-built cascade, so its
 * figures do not depend on the fit.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "cascade-trainer/StageWeights.h"

namespace {

using cascadetrain::StageShares;

// Windows of three stages: stage 0 (not weighed) and stage 1 alike for faces
// and non-faces, stage 2 higher for faces.
std::vector<StageShares> Windows(std::size_t count, double stage2Mean, unsigned seed) {
  // A fixed seed makes runs repeatable; callers use different seeds so that faces and non-faces do
  // not share their noise.
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0, 0.05);
  std::vector<StageShares> windows(count);
  for (StageShares& w : windows) {
    w = {0.5 + noise(random), 0.6 + noise(random), stage2Mean + noise(random)};
  }
  return windows;
}

TEST(StageWeights, TheStageThatSeparatesWeighsMostAndNoneDropsOut) {
  const std::vector<double> weights =
      cascadetrain::FitStageWeights(Windows(4000, 0.8, 1), Windows(3000, 0.5, 2), 1);
  // Weighing starts at stage 1, so index 0 here is stage 1 and index 1 is stage 2.
  ASSERT_EQ(weights.size(), 2u);
  // Stage 1 tells nothing apart: it keeps about the least weight.
  EXPECT_GE(weights[0], 0.02 * weights[1] * (1 - 1e-12));
  EXPECT_LT(weights[0], 0.05 * weights[1]);
}

TEST(StageWeights, NoWeightsWithoutEnoughNonFacesOrAStageToWeigh) {
  EXPECT_TRUE(cascadetrain::FitStageWeights(Windows(50, 0.8, 1), Windows(2, 0.5, 2), 1).empty());
  // Starting at stage 3 leaves none of the three stages to weigh.
  EXPECT_TRUE(cascadetrain::FitStageWeights(Windows(50, 0.8, 1), Windows(50, 0.5, 2), 3).empty());
}

TEST(StageWeights, StagesAreRescaledWithinTheBudgetAndEarlierStagesKept) {
  cascadetrain::TrainedCascade cascade;
  auto stage = [](std::vector<NUInt> leaves, NUInt threshold) {
    cascadetrain::TrainedStage s;
    for (const NUInt leaf : leaves) s.weaks.push_back({{}, {}, 0, leaf});
    s.totalError = std::accumulate(leaves.begin(), leaves.end(), NUInt{0});
    s.threshold = threshold;
    s.complete = true;
    return s;
  };
  cascade.stages = {stage({1000}, 5), stage({300, 700}, 400), stage({1000, 2000, 3000}, 2500)};
  cascadetrain::ApplyStageWeights(cascade, 1, {3, 1});
  EXPECT_EQ(cascade.stages[0].weaks[0].leaf, 1000u);
  EXPECT_EQ(cascade.stages[0].threshold, 5u);
  // The 7000 of stages 1 and 2 split 3 : 1, each stage's leaves and
  // threshold scaled alike.
  EXPECT_EQ(cascade.stages[1].totalError, 5250u);
  EXPECT_EQ(cascade.stages[2].totalError, 1750u);
  EXPECT_EQ(cascade.stages[1].weaks[0].leaf + cascade.stages[1].weaks[1].leaf, 5250u);
  EXPECT_EQ(cascade.stages[1].weaks[0].leaf, 1575u);
  EXPECT_EQ(cascade.stages[1].threshold, 2100u);
  // The scale is 1750 / 6000, so 2500 becomes 729.17 and is stored as 729.
  EXPECT_EQ(cascade.stages[2].threshold, 729u);
  NUInt stage2 = 0;
  for (const auto& weak : cascade.stages[2].weaks) stage2 += weak.leaf;
  // The leaves scale to 291.67, 583.33 and 875; rounding each down would give 1749 and miss the
  // stage's total.
  EXPECT_EQ(stage2, 1750u);
}

}  // namespace
