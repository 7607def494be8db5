// The scan of one scale that every evaluator shares: the checks, the window
// ranges clipped to a region, the scan order, the detections and the best
// record. Evaluators differ only in how they run the stages on a window.
#pragma once

#include <algorithm>

#include "CascadeClassifier.h"
#include "NCheck.h"

namespace nle {

// runStages(scaled, reciprocals, window, total) runs the stages on the window
// whose top-left integral entry is window, with scaled and reciprocals the
// scale's tables: it adds
// the sum of every stage that passes to total and returns whether all
// passed.
template <typename RunStages>
NResult ScanScale(NleCascadeClassifier* pClassifier, NInt scaleIndex, const NleRegion* region,
                  NList<NleDetection>* detected, NleDetection* best, RunStages runStages) {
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
  const NleAreaReciprocals* reciprocals = classifier.ScaledReciprocals[scaleIndex];
  const auto width = static_cast<NInt>(scale.WindowWidth);
  const auto height = static_cast<NInt>(scale.WindowHeight);
  for (NLong y = yMin; y < yEnd; y += scale.Step) {
    const NleIntegralEntry* row = classifier.Integral + y * classifier.IntegralStride;
    for (NLong x = xMin; x < xEnd; x += scale.Step) {
      NUInt total = 0;
      const bool passed = runStages(scaled, reciprocals, row + x, total);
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

}  // namespace nle
