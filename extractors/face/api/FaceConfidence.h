// Detections as the caller sees them: the Score (1024 per percent of the
// cascade's largest score) mapped to a confidence of 0..100, and the faces
// that pass the confidence threshold.
#pragma once

#include <cfloat>

#include "NleFaceRecords.h"
#include "face/detect/cascade/Detection.h"

namespace nle {

// 2 x (Score / 1024 - 25) in double, kept within DBL_EPSILON..100: a Score
// of 25% is confidence 0, of 75% confidence 100.
inline double ConfidenceOf(NUInt score) {
  const double confidence = 2 * (score / 1024.0 - 25);
  if (confidence < 0) return DBL_EPSILON;
  if (confidence > 100) return 100;
  return confidence;
}

inline NleFace FaceOf(const NleDetection& detection) {
  return {detection.X,   detection.Y,    detection.Width, detection.Height,
          detection.Yaw, detection.Pitch, detection.Roll, ConfidenceOf(detection.Score)};
}

}  // namespace nle
