// The rounding with which the extraction steps turn measures and levels into
// bytes: half away from zero, then clamped to 0..255.
#pragma once

#include "NDefs.h"

namespace nfeatures {

// NaN gives 0.
inline NByte RoundToByte(double value) {
  if (!(value > 0.0)) return 0;
  if (value >= 255.0) return 255;
  return static_cast<NByte>(value + 0.5);
}

}  // namespace nfeatures
