// The detector's twelve cascades, one per roll angle in steps of 30 degrees,
// in the order in which the extractor creates its classifiers: the upright
// cascade, then pairs of opposite angles (+30 and -30, +60 and -60, ...), and
// 180 degrees last, so that the first 1, 3, 5, ... entries cover a range of
// roll angles. Each entry carries its compiled evaluator.
#pragma once

#include <array>
#include <type_traits>

#include "face/detect/cascade/CascadeClassifier.h"
#include "face/detect/compiled/CascadeCompiler.h"
#include "face/detect/compiled/ShapeKinds.h"

struct NleCascadeModel {
  // Degrees, positive for a face turned clockwise on screen.
  NShort Angle;
  NUInt WindowWidth;
  NUInt WindowHeight;
  NUInt FeatureCount;
  NUInt StageCount;
  const NUInt* FeatureCounts;
  const NUInt* Thresholds;
  const NUInt* TotalErrors;
  const NleCalcFeature* CalcFeatures;
  const NleHiddenFeature* HiddenFeatures;
  NleCascadeEvaluate Evaluate;
  // StageCount rows: the sizes of the shape-kind groups in which each stage
  // stores its weak classifiers.
  const NleKindCounts* KindCounts;
};

namespace nle {

// The entry of a compiled cascade.
template <std::size_t StageCount, std::size_t FeatureCount>
constexpr NleCascadeModel ModelEntry(NShort angle,
                                     const CompiledCascade<StageCount, FeatureCount>& cascade,
                                     NleCascadeEvaluate evaluate) {
  const auto& arrays = cascade.arrays;
  return {angle,
          kCascadeWindowSize,
          kCascadeWindowSize,
          FeatureCount,
          StageCount,
          arrays.featureCounts.data(),
          arrays.thresholds.data(),
          arrays.totalErrors.data(),
          arrays.calcFeatures.data(),
          arrays.hiddenFeatures.data(),
          evaluate,
          cascade.kindCounts.data()};
}

}  // namespace nle

inline constexpr int kNleCascadeModelCount = 12;

extern const std::array<NleCascadeModel, kNleCascadeModelCount> kNleCascadeModels;

// The compiled evaluators of the entries, each only for a classifier that
// holds its entry's model.
using NleCompiledEvaluate = std::remove_pointer_t<NleCascadeEvaluate>;
NleCompiledEvaluate NleEvaluateCascade0;
NleCompiledEvaluate NleEvaluateCascadeP30;
NleCompiledEvaluate NleEvaluateCascadeM30;
NleCompiledEvaluate NleEvaluateCascadeP60;
NleCompiledEvaluate NleEvaluateCascadeM60;
NleCompiledEvaluate NleEvaluateCascadeP90;
NleCompiledEvaluate NleEvaluateCascadeM90;
NleCompiledEvaluate NleEvaluateCascadeP120;
NleCompiledEvaluate NleEvaluateCascadeM120;
NleCompiledEvaluate NleEvaluateCascadeP150;
NleCompiledEvaluate NleEvaluateCascadeM150;
NleCompiledEvaluate NleEvaluateCascade180;
