// The library's face detection as a user calls it: NleDetectFaces with an
// extractor's default settings (confidence threshold, scale step, the early
// stop of the largest face) but for the smallest face and the roll range,
// over the cascades compiled into the library.
#pragma once

#include <vector>

#include "FaceBox.h"
#include "GrayImage.h"
#include "NLExtractor.h"

namespace cascadeeval {

class DriverDetector {
 public:
  // minIod: the smallest inter-eye distance in pixels; maxRollDeviation:
  // 15 runs the upright cascade alone, 45 adds the cascades of +-30 degrees.
  DriverDetector(NInt minIod, NShort maxRollDeviation);
  ~DriverDetector();
  DriverDetector(const DriverDetector&) = delete;
  DriverDetector& operator=(const DriverDetector&) = delete;

  std::vector<FaceBox> Detect(const cascadetrain::GrayImage& image);

 private:
  HNLExtractor extractor_ = nullptr;
};

}  // namespace cascadeeval
