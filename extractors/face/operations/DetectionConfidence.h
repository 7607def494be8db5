// The confidence in percent that the face operations report for a
// detector's window score.
#pragma once

#include "NDefs.h"

namespace nle {

// 2 (score / 1024 - 25), computed in double so that low scores cannot wrap:
// a window below a quarter of its cascade's largest score is barely
// a face (DBL_EPSILON), one at three quarters or above is certain (100).
double DetectionConfidence(NUInt score);

}  // namespace nle
