// Small synthetic detectors for the tests of the detection driver: models of
// one or two stages whose stages pass every window or none, and an evaluator
// that reports scripted windows per scale, so that the driver's control flow
// can be followed scale by scale.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "extractors/face/FaceTestSupport.h"
#include "face/detect/FaceDetector.h"
#include "facetest/RandomCascade.h"

namespace facetest {

// The score divisor of the synthetic models: their largest sums add up to
// ten times 102400.
inline constexpr NUInt kSyntheticScoreDivisor = 10;

// A stage of one weak classifier (the left half of an 8 x 8 block minus its
// right half) whose decision is always inside, adding stageSum; the stage
// passes when stageSum exceeds threshold.
inline CascadeModelData SyntheticModel(NShort angle, const std::vector<NUInt>& stageSums,
                                       const std::vector<NUInt>& thresholds) {
  CascadeModelData model;
  model.angle = angle;
  model.windowWidth = 24;
  model.windowHeight = 24;
  model.thresholds = thresholds;
  for (const NUInt sum : stageSums) {
    model.featureCounts.push_back(1);
    model.totalErrors.push_back(kSyntheticScoreDivisor * 102400 / NUInt(stageSums.size()));
    model.calcFeatures.push_back({0, 21, 2, 2, {4, 4, 8, 0, 0, 0}, {}});
    model.hiddenFeatures.push_back({21, 8, INT32_MIN, UINT32_MAX, sum, 0});
  }
  return model;
}

// Windows that a scripted classifier reports at each scale index, in
// integral-image coordinates with raw scores, and the scales it was asked
// for.
struct Script {
  std::map<NInt, std::vector<NleDetection>> windows;
  std::vector<NInt> scanned;
};

// The script of each classifier that ScriptedEvaluate serves.
inline std::map<const NleCascadeClassifier*, Script*>& Scripts() {
  static std::map<const NleCascadeClassifier*, Script*> scripts;
  return scripts;
}

inline NResult ScriptedEvaluate(NleCascadeClassifier* classifier, NInt scaleIndex,
                                const NleRegion*, NList<NleDetection>* detected,
                                NleDetection* best) {
  Script& script = *Scripts().at(classifier);
  script.scanned.push_back(scaleIndex);
  for (const NleDetection& window : script.windows[scaleIndex]) {
    N_CHECK(N_LIST_ADD(*detected, window));
    if (window.Score > best->Score) *best = window;
  }
  return N_OK;
}

// Classifiers of a Face block with their models, scripted or evaluated.
class SyntheticDetector {
 public:
  // A classifier per model, for images of about 200 x 150 pixels, scanning
  // from scale 1 by 1.25.
  explicit SyntheticDetector(std::vector<CascadeModelData> models, bool scripted = false)
      : models_(std::move(models)), scripts_(models_.size()) {
    for (std::size_t i = 0; i < models_.size(); ++i) {
      classifiers_.push_back(MakeClassifier(200, 150));
      EXPECT_EQ(models_[i].BindTo(classifiers_.back().get(), scripted ? ScriptedEvaluate : nullptr),
                N_OK);
      pointers_.push_back(classifiers_.back().get());
      if (scripted) Scripts()[pointers_.back()] = &scripts_[i];
    }
    params.ConfidenceThreshold = 50;
    params.ClassifierCount = static_cast<NInt>(pointers_.size());
    params.Classifiers = pointers_.data();
    params.MinScale = 1.0f;
    params.ImageRatioStep = 1.25f;
    params.MaxScale = 100.0f;
  }
  ~SyntheticDetector() {
    for (NleCascadeClassifier* classifier : pointers_) Scripts().erase(classifier);
  }

  Script& ScriptOf(std::size_t i) { return scripts_[i]; }
  const NleCascadeClassifier& Classifier(std::size_t i) const { return *pointers_[i]; }

  // The driver on image, appending to faces.
  NResult Detect(HNImage image, bool favorLargest, DetectionList& faces) const {
    return NleDetectFacesInternal(image, &params, favorLargest ? NTrue : NFalse, &faces.list);
  }

  NleFaceParams params{};

 private:
  std::vector<CascadeModelData> models_;
  std::vector<Script> scripts_;
  std::vector<ClassifierPtr> classifiers_;
  std::vector<NleCascadeClassifier*> pointers_;
};

}  // namespace facetest
