// Random cascade models of the classifier's format, for the tests and the
// benchmark: no trained model data needed.
#pragma once

#include <random>
#include <vector>

#include "face/detect/cascade/CascadeClassifier.h"

namespace facetest {

struct CascadeModelData {
  NShort angle = 0;
  NUInt windowWidth = 0;
  NUInt windowHeight = 0;
  std::vector<NUInt> featureCounts;
  std::vector<NUInt> thresholds;
  std::vector<NUInt> totalErrors;
  std::vector<NleCalcFeature> calcFeatures;
  std::vector<NleHiddenFeature> hiddenFeatures;

  NUInt FeatureCount() const { return static_cast<NUInt>(calcFeatures.size()); }
  NUInt StageCount() const { return static_cast<NUInt>(featureCounts.size()); }

  // NleCascadeClassifierSetModel with these arrays, which must outlive the
  // classifier.
  NResult BindTo(NleCascadeClassifier* classifier, NleCascadeEvaluate evaluate = nullptr) const;
};

struct RandomCascadeOptions {
  NUInt windowWidth = 24;
  NUInt windowHeight = 24;
  std::vector<NUInt> stageSizes;
  // Sizes and gaps of the features in base-window pixels, up to this.
  int maxSize = 6;
  // Leaf values up to this; large values make the unsigned sums wrap.
  NUInt maxLeaf = 100000;
  // A stage passes when its sum exceeds this share of its largest sum.
  double passShare = 0.4;
  // Now and then an interval whose end lies past the 32-bit range, so that
  // values below Low fall inside by wrap-around.
  bool wrappingIntervals = true;
};

// A model whose every feature fits its window, with a ScoreDivisor of at
// least 1.
CascadeModelData MakeRandomCascade(std::mt19937& rng, const RandomCascadeOptions& options);

}  // namespace facetest
