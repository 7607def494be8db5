// How eye location and the face box drawn from eyes turn computed positions
// and sizes into pixels:
// truncation, and rounding half away from zero (|v| + 0.5 truncated, the
// sign kept), in the precision the value was computed in. Both saturate at
// the limits of NInt, since face boxes come from callers and positions
// derived from them may leave that range.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "NDefs.h"

namespace nle {

// NaN gives 0.
inline NInt TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<NInt>(std::clamp(value, double{INT32_MIN}, double{INT32_MAX}));
}

template <typename Real>
NInt RoundHalfAway(Real value) {
  const Real magnitude = std::trunc(std::fabs(value) + Real{0.5});
  return TruncToInt(value < 0 ? -magnitude : magnitude);
}

}  // namespace nle
