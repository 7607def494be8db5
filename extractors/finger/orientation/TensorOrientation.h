// The ridge orientation and coherence of an averaged gradient structure
// tensor, the step the block field and the pixel field share.
#pragma once

#include "NDefs.h"

namespace nfe {

// The averaged tensor: means of gx^2, gy^2 and gx gy.
struct Tensor {
  NLong xx;
  NLong yy;
  NLong xy;
};

inline Tensor& operator+=(Tensor& sum, const Tensor& term) {
  sum.xx += term.xx;
  sum.yy += term.yy;
  sum.xy += term.xy;
  return sum;
}

inline Tensor& operator-=(Tensor& sum, const Tensor& term) {
  sum.xx -= term.xx;
  sum.yy -= term.yy;
  sum.xy -= term.xy;
  return sum;
}

struct OrientationSettings {
  // OrientsMinModule: below minModule^2 of tensor energy the coherence is 0.
  NInt minModule;
  // UseOldOrients: quantise the angle on 50 steps instead of 64.
  bool useOldOrients;
};

struct LocalOrientation {
  // Ridge orientation 0 .. 127 (128 = half a turn, 0 along x).
  NByte orientation;
  // 0 .. 255, 255 for a single orientation.
  NByte coherence;
};

LocalOrientation OrientationOf(const Tensor& tensor, const OrientationSettings& settings);

}  // namespace nfe
