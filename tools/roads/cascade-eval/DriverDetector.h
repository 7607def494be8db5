// The library's face detection as a user calls it: NleDetectFaces with an
// extractor's default settings (confidence threshold, the early stop of the
// largest face) but for the smallest face, the roll range and, where given,
// the scale step, over the cascades compiled into the library.
#pragma once

#include <optional>
#include <vector>

#include "FaceBox.h"
#include "cascade-trainer/GrayImage.h"
#include "NLExtractor.h"

namespace cascadeeval {

class DriverDetector {
 public:
  // minIod: the smallest inter-eye distance in pixels; maxRollDeviation:
  // 15 runs the upright cascade alone, 45 adds the cascades of +-30 degrees;
  // imageRatioStep: the scale step, the extractor's default when not given.
  DriverDetector(NInt minIod, NShort maxRollDeviation,
                 std::optional<float> imageRatioStep = std::nullopt);
  ~DriverDetector();
  DriverDetector(const DriverDetector&) = delete;
  DriverDetector& operator=(const DriverDetector&) = delete;

  std::vector<FaceBox> Detect(const cascadetrain::GrayImage& image);

 private:
  HNLExtractor extractor_ = nullptr;
};

}  // namespace cascadeeval
