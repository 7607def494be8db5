// The scan of one scale that every evaluator shares: the checks, the window
// ranges clipped to a region, the scan order, the detections and the best
// record. Evaluators differ only in how they run the stages on a window.
#pragma once

#include <algorithm>

#include "nbase/NCheck.h"
#include "face/detect/cascade/CascadeClassifier.h"

namespace nle {

// Windows, in scan order and across rows, that a scan hands to the evaluator
// at once, so that it may run a stage on several windows together.
inline constexpr NInt kScanChunk = 1024;

// runChunk(scaled, reciprocals, windows, count, totals, passed) runs the
// stages on the count <= kScanChunk windows whose top-left integral entries
// are windows[i], with scaled and reciprocals the scale's tables: for each
// window i it sets totals[i] to the sum of the stages that passed and
// passed[i] to whether all passed.
template <typename RunChunk>
NResult ScanScaleInChunks(NleCascadeClassifier* pClassifier, NInt scaleIndex,
                          const NleRegion* region, NList<NleDetection>* detected,
                          NleDetection* best, RunChunk runChunk) {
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
  const NleIntegralEntry* windows[kScanChunk];
  NInt windowXs[kScanChunk];
  NInt windowYs[kScanChunk];
  NUInt totals[kScanChunk];
  bool passed[kScanChunk];
  NInt count = 0;
  // Runs the windows gathered and reports them in scan order.
  const auto flush = [&]() -> NResult {
    runChunk(scaled, reciprocals, windows, count, totals, passed);
    for (NInt i = 0; i < count; ++i) {
      if (passed[i]) {
        const NleDetection detection{windowXs[i], windowYs[i], width,           height,
                                     0,           0,           classifier.Angle, totals[i]};
        N_CHECK(N_LIST_ADD(*detected, detection));
      }
      // The best window need not pass: it is the highest partial score, the
      // earliest on ties.
      if (best != nullptr && totals[i] > best->Score) {
        best->X = windowXs[i];
        best->Y = windowYs[i];
        best->Width = width;
        best->Height = height;
        best->Roll = classifier.Angle;
        best->Score = totals[i];
      }
    }
    count = 0;
    return N_OK;
  };
  for (NLong y = yMin; y < yEnd; y += scale.Step) {
    const NleIntegralEntry* row = classifier.Integral + y * classifier.IntegralStride;
    for (NLong x = xMin; x < xEnd; x += scale.Step) {
      windows[count] = row + x;
      windowXs[count] = static_cast<NInt>(x);
      windowYs[count] = static_cast<NInt>(y);
      if (++count == kScanChunk) N_CHECK(flush());
    }
  }
  if (count > 0) N_CHECK(flush());
  return N_OK;
}

// ScanScaleInChunks for an evaluator that runs the stages one window at a
// time: runStages(scaled, reciprocals, window, total) adds the sum of every
// stage that passes to total and returns whether all passed.
template <typename RunStages>
NResult ScanScale(NleCascadeClassifier* pClassifier, NInt scaleIndex, const NleRegion* region,
                  NList<NleDetection>* detected, NleDetection* best, RunStages runStages) {
  return ScanScaleInChunks(
      pClassifier, scaleIndex, region, detected, best,
      [&runStages](const NleScaledFeature* scaled, const NleAreaReciprocals* reciprocals,
                   const NleIntegralEntry* const* windows, NInt count, NUInt* totals,
                   bool* passed) {
        for (NInt i = 0; i < count; ++i) {
          totals[i] = 0;
          passed[i] = runStages(scaled, reciprocals, windows[i], totals[i]);
        }
      });
}

}  // namespace nle
