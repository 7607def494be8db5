// The face quality check's view of one photo: the face found as the
// extractor finds it, the eyes it codes at, and the three quality measures
// of the normalised face beside the sharpness of the face as the photo
// shows it, before it is resampled to the normalised frame.
#pragma once

#include <opencv2/core.hpp>
#include <memory>

#include "NLExtractor.h"
#include "NObject.h"

namespace facequality {

struct FaceMeasures {
  bool faceFound = false;
  // Distance of the eyes the extractor codes at, in photo pixels.
  double eyeDistance = 0;
  // The bytes of the normalised face (the ones the check compares with its
  // threshold) and the sharpness behind the last of them.
  int countQuality = 0;
  int constantsQuality = 0;
  int sharpnessQuality = 0;
  int overallQuality = 0;
  double normalisedSharpness = 0;
  // The same sharpness measure on the photo's pixels inside the face box.
  double photoSharpness = 0;
};

class FaceMeasurer {
 public:
  FaceMeasurer();

  // Measures an 8-bit gray photo; throws std::runtime_error when a library
  // call fails.
  FaceMeasures Measure(const cv::Mat& gray) const;

 private:
  struct ObjectFree {
    void operator()(HNObject hObject) const { NObjectFree(hObject); }
  };
  std::unique_ptr<NObject, ObjectFree> extractor_;
};

}  // namespace facequality
