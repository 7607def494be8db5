// The generic evaluator: every weak classifier read from the model's tables,
// whatever its shape. Window arithmetic is 32-bit: four integral reads per
// rectangle, two divisions per weak classifier, one unsigned compare for the
// interval test.
#include "face/detect/cascade/CascadeClassifier.h"
#include "face/detect/cascade/FeatureShapes.h"
#include "face/detect/cascade/WeakClassifier.h"
#include "face/detect/cascade/WindowScan.h"

namespace {

NInt FeatureValue(const NleScaledFeature& scaled, const NleHiddenFeature& hidden,
                  const NleIntegralEntry* window) {
  NUInt positive = nle::RectangleSum(window, scaled.Corners);
  NUInt negative = nle::RectangleSum(window, scaled.Corners + 4);
  if (hidden.CornerCount > 8) negative += nle::RectangleSum(window, scaled.Corners + 8);
  if (hidden.Type < nle::kFirstDisjointType) {
    // The first rectangle encloses the others.
    positive -= negative;
  } else if (hidden.CornerCount > 12) {
    positive += nle::RectangleSum(window, scaled.Corners + 12);
  }
  return nle::MeanDifference(positive, negative, scaled.AreaA, scaled.AreaB);
}

// Runs the stages on one window until one rejects it. Total becomes the sum
// of the sums of the stages that passed; true when all passed.
bool RunStages(const NleCascadeClassifier& classifier, const NleScaledFeature* scaled,
               const NleIntegralEntry* window, NUInt& total) {
  const NleHiddenFeature* hidden = classifier.HiddenFeatures;
  for (NUInt s = 0; s < classifier.StageCount; ++s) {
    NUInt sum = 0;
    for (NUInt i = 0; i < classifier.FeatureCounts[s]; ++i, ++scaled, ++hidden) {
      sum += nle::Decision(*hidden, FeatureValue(*scaled, *hidden, window));
    }
    if (sum <= classifier.Thresholds[s]) return false;
    total += sum;
  }
  return true;
}

}  // namespace

NResult NleCascadeClassifierEvaluate(NleCascadeClassifier* pClassifier, NInt scaleIndex,
                                     const NleRegion* region, NList<NleDetection>* detected,
                                     NleDetection* best) {
  return nle::ScanScale(
      pClassifier, scaleIndex, region, detected, best,
      [pClassifier](const NleScaledFeature* scaled, const NleAreaReciprocals*,
                    const NleIntegralEntry* window, NUInt& total) {
        return RunStages(*pClassifier, scaled, window, total);
      });
}
