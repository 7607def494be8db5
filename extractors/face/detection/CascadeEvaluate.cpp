// The generic evaluator: every weak classifier read from the model's tables,
// whatever its shape. Window arithmetic is 32-bit: four integral reads per
// rectangle, two divisions per weak classifier, one unsigned compare for the
// interval test.
#include <algorithm>

#include "CascadeClassifier.h"
#include "FeatureShapes.h"
#include "NCheck.h"

namespace {

// Integral entries wrap modulo 2^32, so the corner difference is taken in the
// same arithmetic: exact for any rectangle whose sum fits 31 bits.
NInt RectangleSum(const NleIntegralEntry* window, const NInt* corners) {
  return static_cast<NInt>(window[corners[0]] - window[corners[1]] - window[corners[2]] +
                           window[corners[3]]);
}

// Each mean has the magnitude of a pixel (a wrapped sum belongs to a region
// of over 8 million pixels), so the difference of the two cannot overflow.
NInt FeatureValue(const NleScaledFeature& scaled, const NleHiddenFeature& hidden,
                  const NleIntegralEntry* window) {
  NUInt positive = static_cast<NUInt>(RectangleSum(window, scaled.Corners));
  NUInt negative = static_cast<NUInt>(RectangleSum(window, scaled.Corners + 4));
  if (hidden.CornerCount > 8) negative += static_cast<NUInt>(RectangleSum(window, scaled.Corners + 8));
  if (hidden.Type < nle::kFirstDisjointType) {
    // The first rectangle encloses the others.
    positive -= negative;
  } else if (hidden.CornerCount > 12) {
    positive += static_cast<NUInt>(RectangleSum(window, scaled.Corners + 12));
  }
  return static_cast<NInt>(positive) / scaled.AreaA - static_cast<NInt>(negative) / scaled.AreaB;
}

NUInt Decision(const NleHiddenFeature& hidden, NInt value) {
  const NUInt offset = static_cast<NUInt>(value) - static_cast<NUInt>(hidden.Low);
  return offset <= hidden.Width ? hidden.InsideValue : hidden.OutsideValue;
}

// Runs the stages on one window until one rejects it. Total becomes the sum
// of the sums of the stages that passed; true when all passed.
bool RunStages(const NleCascadeClassifier& classifier, const NleScaledFeature* scaled,
               const NleIntegralEntry* window, NUInt& total) {
  const NleHiddenFeature* hidden = classifier.HiddenFeatures;
  for (NUInt s = 0; s < classifier.StageCount; ++s) {
    NUInt sum = 0;
    for (NUInt i = 0; i < classifier.FeatureCounts[s]; ++i, ++scaled, ++hidden) {
      sum += Decision(*hidden, FeatureValue(*scaled, *hidden, window));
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
  N_CHECK_NOT_NULL(pClassifier);
  const NleCascadeClassifier& classifier = *pClassifier;
  // Without a geometry there are no scales; without an integral image there
  // is nothing to read.
  if (classifier.IntegralStride == 0 || classifier.Integral == nullptr) {
    return nbase::Fail(N_E_FAILED);
  }
  if (scaleIndex < 0 || scaleIndex >= classifier.ScaleCount) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"scaleIndex is out of range", u"scaleIndex");
  }
  N_CHECK_NOT_NULL(detected);

  const NleScaleInfo& scale = classifier.Scales[scaleIndex];
  NLong xMin = scale.XMin;
  NLong xEnd = scale.XEnd;
  NLong yMin = scale.YMin;
  NLong yEnd = scale.YEnd;
  if (region != nullptr) {
    xMin = std::max<NLong>(xMin, region->X);
    xEnd = std::min<NLong>(xEnd, NLong{region->X} + region->Width);
    yMin = std::max<NLong>(yMin, region->Y);
    yEnd = std::min<NLong>(yEnd, NLong{region->Y} + region->Height);
  }
  if (xEnd < xMin || yEnd < yMin) return N_OK;

  const NleScaledFeature* scaled = classifier.ScaledFeatures[scaleIndex];
  const auto width = static_cast<NInt>(scale.WindowWidth);
  const auto height = static_cast<NInt>(scale.WindowHeight);
  for (NLong y = yMin; y < yEnd; y += scale.Step) {
    const NleIntegralEntry* row = classifier.Integral + y * classifier.IntegralStride;
    for (NLong x = xMin; x < xEnd; x += scale.Step) {
      NUInt total = 0;
      const bool passed = RunStages(classifier, scaled, row + x, total);
      const auto windowX = static_cast<NInt>(x);
      const auto windowY = static_cast<NInt>(y);
      if (passed) {
        const NleDetection detection{windowX, windowY, width, height, 0, 0, classifier.Angle,
                                     total};
        N_CHECK(N_LIST_ADD(*detected, detection));
      }
      // The best window need not pass: it is the highest partial score, the
      // earliest on ties.
      if (best != nullptr && total > best->Score) {
        best->X = windowX;
        best->Y = windowY;
        best->Width = width;
        best->Height = height;
        best->Roll = classifier.Angle;
        best->Score = total;
      }
    }
  }
  return N_OK;
}
