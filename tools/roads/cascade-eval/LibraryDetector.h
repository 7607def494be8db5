// The library's face detector as far as it exists: the generic cascade
// classifier scanning every scale of one integral image with zero borders,
// each window mapped to its face box and near boxes merged, as the detection
// driver will do it.
#pragma once

#include <vector>

#include "FaceBox.h"
#include "cascade-trainer/GrayImage.h"
#include "face/detect/compiled/CascadeArrays.h"

namespace cascadeeval {

struct CascadeModel {
  NShort angle;
  NUInt featureCount;
  NUInt stageCount;
  const NUInt* featureCounts;
  const NUInt* thresholds;
  const NUInt* totalErrors;
  const NleCalcFeature* calcFeatures;
  const NleHiddenFeature* hiddenFeatures;
};

template <std::size_t Stages, std::size_t Features>
CascadeModel ModelOf(const nle::CascadeArrays<Stages, Features>& arrays, NShort angle) {
  return {angle,
          static_cast<NUInt>(Features),
          static_cast<NUInt>(Stages),
          arrays.featureCounts.data(),
          arrays.thresholds.data(),
          arrays.totalErrors.data(),
          arrays.calcFeatures.data(),
          arrays.hiddenFeatures.data()};
}

class LibraryDetector {
 public:
  // Without merge, every accepted window is a box of its own.
  LibraryDetector(const CascadeModel& model, bool merge);
  ~LibraryDetector();
  LibraryDetector(const LibraryDetector&) = delete;
  LibraryDetector& operator=(const LibraryDetector&) = delete;

  std::vector<FaceBox> Detect(const cascadetrain::GrayImage& image);

 private:
  NleCascadeClassifier* classifier_ = nullptr;
  bool merge_;
};

}  // namespace cascadeeval
