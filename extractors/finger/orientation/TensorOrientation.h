// The ridge orientation and coherence of an averaged gradient structure
// tensor, the step the block field and the pixel field share.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "NDefs.h"
#include "finger/arithmetic/FingerLookups.h"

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

namespace tensor_detail {

// The largest mean of a gradient product: |gx| and |gy| are at most
// 6 x 255. Means never exceed it, so the arithmetic below fits 32 bits,
// whose divisions are cheaper; the clamp only guards the bound.
inline constexpr NInt kLargestMean = 1530 * 1530 + 1;

inline NInt Bounded(NLong mean) {
  return static_cast<NInt>(std::clamp<NLong>(mean, -kLargestMean, kLargestMean));
}

// The gradient orientation 0 .. 127 from the doubled-angle arctangent.
inline NInt GradientOrientation(NInt xx, NInt yy, NInt xy, bool useOldOrients,
                                const AtanRows& atan) {
  NInt c = std::abs(xx - yy);
  NInt e = std::abs(2 * xy);
  const NInt m = std::max(c, e);
  // The table is 64 x 64: larger pairs are scaled into it, keeping their
  // ratio (the older quantisation uses 50 steps).
  if (useOldOrients && m >= 50) {
    c = (49 * c + m / 2) / m;
    e = (49 * e + m / 2) / m;
  } else if (!useOldOrients && m >= 64) {
    c = (126 * c + m) / (2 * m);
    e = (126 * e + m) / (2 * m);
  }
  NInt d = atan[e][c];
  if (xx - yy <= 0) {
    d = xy <= 0 ? d + 64 : 64 - d;
  } else if (xy < 0) {
    d = 128 - d;
  }
  return d == 128 ? 0 : d;
}

inline NByte CoherenceOf(NInt xx, NInt yy, NInt xy, NInt minModule, const FingerLookups& lookups) {
  const NInt f = xx / 36;
  const NInt g = yy / 36;
  if (f + g < minModule * minModule) return 0;
  const NInt energy = (f >> 2) + (g >> 2);
  const NInt scale = energy * energy / 65025;
  if (scale < 1) return 0;
  const NInt h = 2 * ((xy / 36) >> 2);
  const NInt d = (f >> 2) - (g >> 2);
  return static_cast<NByte>(lookups.NearestRoot((h * h + d * d) / scale));
}

}  // namespace tensor_detail

// The ridge orientation alone. Inline, as is OrientationOf, since the
// pixel field calls it once per pixel.
inline NByte RidgeOrientationOf(const Tensor& tensor, const OrientationSettings& settings,
                                const FingerLookups& lookups) {
  using namespace tensor_detail;
  // The ridge runs across the gradient.
  const NInt gradient = GradientOrientation(Bounded(tensor.xx), Bounded(tensor.yy), Bounded(tensor.xy),
                                            settings.useOldOrients, lookups.atan);
  return static_cast<NByte>((gradient + 64) % 128);
}

inline LocalOrientation OrientationOf(const Tensor& tensor, const OrientationSettings& settings,
                                      const FingerLookups& lookups) {
  using namespace tensor_detail;
  return {RidgeOrientationOf(tensor, settings, lookups),
          CoherenceOf(Bounded(tensor.xx), Bounded(tensor.yy), Bounded(tensor.xy), settings.minModule, lookups)};
}

}  // namespace nfe
