// The arrays of one cascade in the classifier's model format, sized at
// compile time: the form in which trained bases are stored as source and
// derived cascades are built.
#pragma once

#include <array>
#include <cstddef>

#include "face/detect/cascade/CascadeClassifier.h"

namespace nle {

// Every cascade of the detector works on 24 x 24 windows at scale 1.
inline constexpr NUInt kCascadeWindowSize = 24;

template <std::size_t StageCount, std::size_t FeatureCount>
struct CascadeArrays {
  // Weak classifiers per stage; the stages follow each other in the two
  // feature arrays.
  std::array<NUInt, StageCount> featureCounts;
  // A stage passes when its sum is greater than its threshold.
  std::array<NUInt, StageCount> thresholds;
  // The largest sum each stage can reach.
  std::array<NUInt, StageCount> totalErrors;
  std::array<NleCalcFeature, FeatureCount> calcFeatures;
  std::array<NleHiddenFeature, FeatureCount> hiddenFeatures;

  static constexpr std::size_t kStageCount = StageCount;
  static constexpr std::size_t kFeatureCount = FeatureCount;
};

// The arrays as a classifier would hold them for a square window of side
// kCascadeWindowSize, for the model checks.
template <std::size_t StageCount, std::size_t FeatureCount>
constexpr NleCascadeClassifier ClassifierView(
    const CascadeArrays<StageCount, FeatureCount>& arrays) {
  NleCascadeClassifier view{};
  view.WindowWidth = kCascadeWindowSize;
  view.WindowHeight = kCascadeWindowSize;
  view.FeatureCount = FeatureCount;
  view.StageCount = StageCount;
  view.FeatureCounts = arrays.featureCounts.data();
  view.Thresholds = arrays.thresholds.data();
  view.TotalErrors = arrays.totalErrors.data();
  view.CalcFeatures = arrays.calcFeatures.data();
  view.HiddenFeatures = arrays.hiddenFeatures.data();
  return view;
}

}  // namespace nle
