// The peer detector: OpenCV's frontal face cascade with its usual settings.
#pragma once

#include <opencv2/objdetect.hpp>
#include <string>
#include <vector>

#include "FaceBox.h"
#include "cascade-trainer/GrayImage.h"

namespace cascadeeval {

class PeerDetector {
 public:
  // detectMultiScale's usual scale step, passed explicitly so that the
  // library's detector can be run at the same one.
  static constexpr double kScaleStep = 1.1;

  explicit PeerDetector(const std::string& cascadeFile);
  std::vector<FaceBox> Detect(const cascadetrain::GrayImage& image);

 private:
  cv::CascadeClassifier classifier_;
};

}  // namespace cascadeeval
