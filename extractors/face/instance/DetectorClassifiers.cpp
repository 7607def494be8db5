// The detector's classifier set: as many cascades as the roll range needs,
// each scanning the scales that bracket the inter-ocular distances.
#include "face/instance/DetectorClassifiers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/ScratchBlock.h"
#include "face/detect/compiled/CascadeModels.h"
#include "face/instance/NLExtractorObject.h"

namespace {

// The size that classifiers are made for when no earlier one gives it.
constexpr NUInt kWorkWidth = 640;
constexpr NUInt kWorkHeight = 480;

// 1 for up to 15 degrees, then two more (one per side) for every 30 degrees
// started, at most the whole table: the upright cascade covers +-15 degrees,
// each further pair 30 degrees more.
NInt ClassifierCountFor(NShort maxRollAngleDeviation) {
  if (maxRollAngleDeviation <= 15) return 1;
  return std::min(2 * ((maxRollAngleDeviation - 16) / 30) + 3, kNleCascadeModelCount);
}

NResult BuildClassifiers(NleFaceParams& params, NUInt width, NUInt height) {
  const NInt count = ClassifierCountFor(params.MaxRollAngleDeviation);
  nfeatures::Scratch<NleCascadeClassifier*> classifiers;
  N_CHECK(nfeatures::AllocateScratch(count, classifiers, true));
  // Owned by params from here, so that a failure below frees what was made.
  params.Classifiers = classifiers.release();
  params.ClassifierCount = count;
  for (NInt i = 0; i < count; ++i) {
    N_CHECK(nle::CreateModelClassifier(width, height, i, &params.Classifiers[i]));
  }
  return NleApplyScaleRange(&params);
}

// How many steps of the scale ratio lead from the window's IOD to iod.
double StepsTo(double iod, double windowIod, double step) {
  return std::log(iod / windowIod) / std::log(step);
}

}  // namespace

namespace nle {

NResult CreateModelClassifier(NUInt width, NUInt height, NInt modelIndex,
                              NleCascadeClassifier** ppClassifier) {
  *ppClassifier = nullptr;
  const NleCascadeModel& model = kNleCascadeModels[static_cast<std::size_t>(modelIndex)];
  NleCascadeClassifier* classifier = nullptr;
  N_CHECK(NleCascadeClassifierCreate(&classifier, width, height));
  const NResult result = NleCascadeClassifierSetModel(
      classifier, model.Angle, model.WindowWidth, model.WindowHeight, model.FeatureCount,
      model.StageCount, model.FeatureCounts, model.Thresholds, model.TotalErrors,
      model.CalcFeatures, model.HiddenFeatures, model.Evaluate);
  if (NFailed(result)) {
    NleCascadeClassifierFree(classifier);
    return result;
  }
  *ppClassifier = classifier;
  return N_OK;
}

}  // namespace nle

void NleFreeClassifiers(NleFaceParams* pParams) {
  for (NInt i = 0; pParams->Classifiers != nullptr && i < pParams->ClassifierCount; ++i) {
    NleCascadeClassifierFree(pParams->Classifiers[i]);
  }
  NFree(pParams->Classifiers);
  pParams->Classifiers = nullptr;
  pParams->ClassifierCount = 0;
}

NResult NleRebuildClassifiers(NleFaceParams* pParams) {
  NleFaceParams& params = *pParams;
  NUInt width = kWorkWidth;
  NUInt height = kWorkHeight;
  if (params.ClassifierCount > 0 && params.Classifiers != nullptr) {
    width = params.Classifiers[0]->ImageWidth;
    height = params.Classifiers[0]->ImageHeight;
  }
  NleFreeClassifiers(pParams);
  const NResult result = BuildClassifiers(params, width, height);
  // A partial set would leave the detector slots it cannot use.
  if (NFailed(result)) NleFreeClassifiers(pParams);
  return result;
}

NResult NleApplyScaleRange(NleFaceParams* pParams) {
  NleFaceParams& params = *pParams;
  const double step = params.ImageRatioStep;
  for (NInt i = 0; i < params.ClassifierCount; ++i) {
    NleCascadeClassifier* classifier = params.Classifiers[i];
    // A window three inter-ocular distances wide.
    const double windowIod = classifier->WindowWidth / 3.0;
    // Whole steps, widened outward so that both IODs lie inside the range.
    params.MinScale = static_cast<float>(
        std::pow(step, std::floor(StepsTo(params.MinIod + DBL_EPSILON, windowIod, step))));
    params.MaxScale = static_cast<float>(
        std::pow(step, std::ceil(StepsTo(params.MaxIod - DBL_EPSILON, windowIod, step))));
    N_CHECK(NleCascadeClassifierSetScaleRange(classifier, params.MinScale, params.ImageRatioStep,
                                              params.MaxScale));
  }
  return N_OK;
}
