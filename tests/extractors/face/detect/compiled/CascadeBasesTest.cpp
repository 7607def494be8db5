// The trained bases as the model table holds them: the structure every stage
// needs to be evaluated and scored, the ScoreDivisor of each base and the
// pinned classifiers that open the upright base.
#include <gtest/gtest.h>

#include <algorithm>

#include "extractors/face/FaceTestSupport.h"
#include "face/models/UprightCascadeBase.h"
#include "facetest/CompiledCascadeSupport.h"

namespace {

using facetest::ClassifierPtr;

// Each weak classifier votes one leaf and the other is 0; a stage's largest
// sum is the sum of its leaves, its threshold lies below that sum, and the
// table's counts add up. Read from the entries of both bases.
TEST(CascadeBases, StagesHoldOneLeafPerWeakClassifierAndCanPass) {
  for (const int index : {0, 1}) {
    const NleCascadeModel& entry = kNleCascadeModels[index];
    SCOPED_TRACE(testing::Message() << "entry " << index);
    NUInt first = 0;
    for (NUInt s = 0; s < entry.StageCount; ++s) {
      SCOPED_TRACE(testing::Message() << "stage " << s);
      NULong largest = 0;
      for (NUInt k = first; k < first + entry.FeatureCounts[s]; ++k) {
        const NleHiddenFeature& weak = entry.HiddenFeatures[k];
        EXPECT_EQ(std::min(weak.InsideValue, weak.OutsideValue), 0u) << "weak " << k;
        EXPECT_GT(std::max(weak.InsideValue, weak.OutsideValue), 0u) << "weak " << k;
        largest += std::max(weak.InsideValue, weak.OutsideValue);
      }
      EXPECT_EQ(largest, entry.TotalErrors[s]);
      EXPECT_LT(entry.Thresholds[s], entry.TotalErrors[s]);
      first += entry.FeatureCounts[s];
    }
    EXPECT_EQ(first, entry.FeatureCount);
  }
}

// The largest total of a base is its ScoreDivisor x 102400, so that a score
// divided by the divisor is 1024 per percent of the largest.
TEST(CascadeBases, ScoreDivisorsAre7280Upright7049Turned) {
  const struct {
    int index;
    NUInt divisor;
  } cases[] = {{0, 7280}, {1, 7049}};
  for (const auto& [index, divisor] : cases) {
    const ClassifierPtr classifier = facetest::MakeClassifier(640, 480);
    ASSERT_EQ(facetest::BindEntry(classifier.get(), kNleCascadeModels[index]), N_OK);
    EXPECT_EQ(classifier->ScoreDivisor, divisor) << "entry " << index;
  }
}

// Stage 0 is one three-band feature with threshold 5, and stage 1 opens with
// the same feature and another interval.
TEST(CascadeBases, UprightOpensWithThePinnedBandsFeature) {
  const NleCascadeModel& entry = kNleCascadeModels[0];
  const NleCalcFeature bands{0, 30, 5, 7, {14, 3, 3, 3, 0, 0}, {}};
  const auto sameFeature = [&](const NleCalcFeature& calc) {
    return calc.Id == bands.Id && calc.Type == bands.Type && calc.X == bands.X &&
           calc.Y == bands.Y && std::equal(calc.Sizes, calc.Sizes + 6, bands.Sizes);
  };
  ASSERT_EQ(entry.FeatureCounts[0], 1u);
  EXPECT_TRUE(sameFeature(entry.CalcFeatures[0]));
  EXPECT_EQ(entry.Thresholds[0], 5u);
  const NleHiddenFeature& opening = entry.HiddenFeatures[0];
  EXPECT_EQ(opening.Low, 0);
  EXPECT_EQ(opening.Width, 1u);
  EXPECT_EQ(opening.InsideValue, 0u);
  EXPECT_EQ(opening.OutsideValue, 5195338u);

  // The table regroups a stage by kind; the base keeps the trained order.
  const auto& base = nle::kUprightCascadeBase;
  EXPECT_TRUE(sameFeature(base.calcFeatures[1]));
  const NleHiddenFeature& second = base.hiddenFeatures[1];
  EXPECT_EQ(second.Low, -92);
  EXPECT_EQ(second.Width, 90u);
  EXPECT_EQ(second.InsideValue, 4122005u);
  EXPECT_EQ(second.OutsideValue, 0u);
}

}  // namespace
