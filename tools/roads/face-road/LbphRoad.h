// The peer: OpenCV's local binary pattern histogram recogniser with its
// default settings, on the photographs as they are (the sets hold aligned
// face crops). A person's similarity to a probe is minus the histogram
// distance of the nearest of their gallery photographs.
#pragma once

#include <opencv2/face.hpp>

#include "FaceRoad.h"

namespace faceroad {

class LbphRoad : public FaceRoad {
 public:
  LbphRoad();
  std::string Name() const override { return "OpenCV LBPH"; }
  std::vector<bool> Enrol(const Gallery& gallery) override;
  std::vector<double> Score(const FacePhoto& probe) override;

 private:
  cv::Ptr<cv::face::LBPHFaceRecognizer> recogniser_;
  std::size_t people_ = 0;
};

}  // namespace faceroad
