// Creating, freeing and binding a model to a cascade classifier.
#include "face/detect/cascade/CascadeClassifier.h"

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "face/detect/cascade/CascadeModelCheck.h"
#include "face/detect/cascade/ScaleTables.h"

namespace {

// A window that reaches the model's maximum sum scores this once divided by
// the ScoreDivisor: 1024 per percent.
constexpr NUInt kFullScore = 102400;

// (sum of the stages' largest sums + 50) / 102400, in unsigned 32-bit
// arithmetic as the detector's thresholds expect.
NUInt ScoreDivisorOf(const NUInt* totalErrors, NUInt stageCount) {
  NUInt sum = 0;
  for (NUInt s = 0; s < stageCount; ++s) sum += totalErrors[s];
  return (sum + 50) / kFullScore;
}

}  // namespace

NResult NleCascadeClassifierCreate(NleCascadeClassifier** ppClassifier, NUInt imageWidth,
                                   NUInt imageHeight) {
  N_CHECK_NOT_NULL(ppClassifier);
  *ppClassifier = nullptr;
  const NUInt borderX = imageWidth >> 3;
  const NUInt borderY = imageHeight >> 3;
  NUInt stride = 0;
  NUInt rows = 0;
  if (!NleIntegralGeometry(imageWidth, imageHeight, borderX, borderY, &stride, &rows)) {
    return nbase::Fail(N_E_ARGUMENT, u"imageWidth x imageHeight is too large for an integral image");
  }
  void* block = nullptr;
  N_CHECK(NCAlloc(sizeof(NleCascadeClassifier), &block));
  auto* classifier = static_cast<NleCascadeClassifier*>(block);
  classifier->ImageWidth = imageWidth;
  classifier->ImageHeight = imageHeight;
  classifier->BorderX = borderX;
  classifier->BorderY = borderY;
  classifier->IntegralStride = stride;
  classifier->IntegralRows = rows;
  *ppClassifier = classifier;
  return N_OK;
}

void NleCascadeClassifierFree(NleCascadeClassifier* pClassifier) {
  if (pClassifier == nullptr) return;
  nle::ReleaseScaleTables(*pClassifier);
  NFree(pClassifier);
}

NResult NleCascadeClassifierSetModel(NleCascadeClassifier* pClassifier, NShort angle,
                                     NUInt windowWidth, NUInt windowHeight, NUInt featureCount,
                                     NUInt stageCount, const NUInt* pFeatureCounts,
                                     const NUInt* pThresholds, const NUInt* pTotalErrors,
                                     const NleCalcFeature* pCalcFeatures,
                                     const NleHiddenFeature* pHiddenFeatures,
                                     NleCascadeEvaluate evaluate) {
  N_CHECK_NOT_NULL(pClassifier);
  N_CHECK_NOT_NULL(pFeatureCounts);
  N_CHECK_NOT_NULL(pThresholds);
  N_CHECK_NOT_NULL(pTotalErrors);
  N_CHECK_NOT_NULL(pCalcFeatures);
  N_CHECK_NOT_NULL(pHiddenFeatures);
  // Scale tables are built for one model; another model would be evaluated
  // through tables of the wrong size.
  if (pClassifier->FeatureCounts != nullptr) {
    return nbase::Fail(N_E_INVALID_OPERATION, u"pClassifier already has a model");
  }
  // A divisor of 0 would divide by zero when the detector scores windows.
  const NUInt scoreDivisor = ScoreDivisorOf(pTotalErrors, stageCount);
  if (scoreDivisor == 0) {
    return nbase::Fail(N_E_ARGUMENT, u"pTotalErrors give a ScoreDivisor of 0", u"pTotalErrors");
  }

  // The model is checked in place of the classifier's, which changes only
  // once it passes.
  NleCascadeClassifier classifier = *pClassifier;
  classifier.Angle = angle;
  classifier.WindowWidth = windowWidth;
  classifier.WindowHeight = windowHeight;
  classifier.FeatureCount = featureCount;
  classifier.StageCount = stageCount;
  classifier.FeatureCounts = pFeatureCounts;
  classifier.Thresholds = pThresholds;
  classifier.TotalErrors = pTotalErrors;
  classifier.ScoreDivisor = scoreDivisor;
  classifier.CalcFeatures = pCalcFeatures;
  classifier.HiddenFeatures = pHiddenFeatures;
  classifier.Evaluate = evaluate != nullptr ? evaluate : NleCascadeClassifierEvaluate;
  N_CHECK(nle::CheckCascadeModel(classifier));
  *pClassifier = classifier;
  return N_OK;
}
