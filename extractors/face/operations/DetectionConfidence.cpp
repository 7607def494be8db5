/*
 * Maps a score linearly to percent, clamped at both ends: 51200 gives 50, exactly 25600 gives 0.
 */
#include "DetectionConfidence.h"

#include <cfloat>

namespace nle {

double DetectionConfidence(NUInt score) {
  const double confidence = 2.0 * (score / 1024.0 - 25.0);
  if (confidence < 0.0) return DBL_EPSILON;
  return confidence > 100.0 ? 100.0 : confidence;
}

}  // namespace nle
