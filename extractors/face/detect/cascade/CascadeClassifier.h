// A boosted cascade of rectangle features bound to an integral image and a
// set of scan scales.
//
// Life of a classifier: Create (nominal image size) -> SetModel -> SetScaleRange
// (builds the scale tables for the nominal geometry) -> SetIntegral before each
// scan (rebuilds only when the geometry changes) -> Evaluate per scale -> Free.
// One object serves one caller at a time.
#pragma once

#include "nbase/NList.h"
#include "face/detect/cascade/CascadeModel.h"
#include "face/detect/cascade/Detection.h"
#include "face/detect/cascade/IntegralImage.h"

// One scan scale. Windows start at integral columns XMin <= x < XEnd and rows
// YMin <= y < YEnd, every Step pixels in both directions.
struct NleScaleInfo {
  // The scale factor relative to the base window.
  float Scale;
  NUInt WindowWidth;
  NUInt WindowHeight;
  NInt XMin;
  NInt XEnd;
  NInt YMin;
  NInt YEnd;
  NInt Step;
};

// A weak classifier at one scale: the areas its two means divide by, then
// four corner offsets per rectangle (top-left, top-right, bottom-left,
// bottom-right) into the integral image, relative to a window's top-left
// entry.
struct NleScaledFeature {
  NInt AreaA;
  NInt AreaB;
  NInt Corners[16];
};

static_assert(sizeof(NleScaledFeature) == 18 * sizeof(NInt));

// The reciprocals of a scaled feature's two areas, with which the compiled
// evaluators take its two means by multiplication instead of division (see
// WeakClassifier.h for why the quotients stay exact).
struct NleAreaReciprocals {
  double A;
  double B;
};

// A rectangle of windows to scan, in integral-image coordinates.
struct NleRegion {
  NInt X;
  NInt Y;
  NInt Width;
  NInt Height;
};

struct NleCascadeClassifier;

// Scores every window of scale scaleIndex (inside region when it is given),
// appends each window that passes all stages to detected, and keeps in best
// (when given) the window of the highest total.
using NleCascadeEvaluate = NResult (*)(NleCascadeClassifier* pClassifier, NInt scaleIndex,
                                       const NleRegion* region, NList<NleDetection>* detected,
                                       NleDetection* best);

struct NleCascadeClassifier {
  // The model's in-plane rotation in degrees, copied into every detection.
  NShort Angle;
  // The model's base window.
  NUInt WindowWidth;
  NUInt WindowHeight;
  NUInt FeatureCount;
  NUInt StageCount;
  // The model's arrays: weak classifiers per stage, stage thresholds and the
  // largest sum each stage can reach. Not owned.
  const NUInt* FeatureCounts;
  const NUInt* Thresholds;
  const NUInt* TotalErrors;
  // Scales raw window scores to percent of the model's maximum: a score
  // divided by it is 1024 per percent.
  NUInt ScoreDivisor;
  const NleCalcFeature* CalcFeatures;
  const NleHiddenFeature* HiddenFeatures;
  // The nominal image size given at creation; it only seeds the first
  // geometry.
  NUInt ImageWidth;
  NUInt ImageHeight;
  // The geometry of the attached integral image; IntegralStride 0 means no
  // geometry, and no scale tables.
  NUInt BorderX;
  NUInt BorderY;
  NUInt IntegralStride;
  NUInt IntegralRows;
  // The attached integral image; not owned.
  const NleIntegralEntry* Integral;
  // Usable entries of Scales; 0 or -1 scans nothing.
  NInt ScaleCount;
  NleScaleInfo* Scales;
  // One table of FeatureCount scaled features per scale, all in one block
  // that the first pointer holds.
  NleScaledFeature** ScaledFeatures;
  NleCascadeEvaluate Evaluate;
  // Per scale, the area reciprocals of its scaled features, in the order of
  // ScaledFeatures and in one block that the first pointer holds.
  NleAreaReciprocals** ScaledReciprocals;
};

// A zero-filled classifier for a nominal image: borders of an eighth of each
// side. The caller frees it with NleCascadeClassifierFree. On failure
// *ppClassifier is NULL.
NResult NleCascadeClassifierCreate(NleCascadeClassifier** ppClassifier, NUInt imageWidth,
                                   NUInt imageHeight);

void NleCascadeClassifierFree(NleCascadeClassifier* pClassifier);

// Binds a model, whose arrays must outlive the classifier and stay
// unchanged. A null evaluate selects NleCascadeClassifierEvaluate. A model is
// set once, before the scale tables are built.
NResult NleCascadeClassifierSetModel(NleCascadeClassifier* pClassifier, NShort angle,
                                     NUInt windowWidth, NUInt windowHeight, NUInt featureCount,
                                     NUInt stageCount, const NUInt* pFeatureCounts,
                                     const NUInt* pThresholds, const NUInt* pTotalErrors,
                                     const NleCalcFeature* pCalcFeatures,
                                     const NleHiddenFeature* pHiddenFeatures,
                                     NleCascadeEvaluate evaluate);

// Attaches an integral image (which may be NULL) of the given geometry and
// rebuilds the scale tables when the geometry differs from the last one.
NResult NleCascadeClassifierSetIntegral(NleCascadeClassifier* pClassifier,
                                        const NleIntegralEntry* integral, NUInt stride,
                                        NUInt rows, NUInt bx, NUInt by, float minScale,
                                        float step, float maxScale);

// Rebuilds the scale tables for the current geometry with scales that the
// detection driver uses on an image downscaled by an integer factor.
NResult NleCascadeClassifierSetScaleRange(NleCascadeClassifier* pClassifier, float minScale,
                                          float step, float maxScale);

// Rebuilds the scale tables: the scales minScale x step^k up to maxScale whose
// windows fit the integral image.
NResult NleCascadeClassifierBuildScales(NleCascadeClassifier* pClassifier, float minScale,
                                        float step, float maxScale);

// Fills the scaled features of scale k.
NResult NleCascadeClassifierScaleFeatures(NleCascadeClassifier* pClassifier, NInt k);

// The generic evaluator, exact for every model.
NResult NleCascadeClassifierEvaluate(NleCascadeClassifier* pClassifier, NInt scaleIndex,
                                     const NleRegion* region, NList<NleDetection>* detected,
                                     NleDetection* best);
