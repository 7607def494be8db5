#include "finger/orientation/TensorOrientation.h"

#include <algorithm>
#include <cstdlib>

#include "finger/common/FingerLookups.h"

namespace nfe {

namespace {

// The gradient orientation 0 .. 127 from the doubled-angle arctangent.
NInt GradientOrientation(const Tensor& t, bool useOldOrients) {
  NLong c = std::abs(t.xx - t.yy);
  NLong e = std::abs(2 * t.xy);
  const NLong m = std::max(c, e);
  // The table is 64 x 64: larger pairs are scaled into it, keeping their
  // ratio (the older quantisation uses 50 steps).
  if (useOldOrients && m >= 50) {
    c = (49 * c + m / 2) / m;
    e = (49 * e + m / 2) / m;
  } else if (!useOldOrients && m >= 64) {
    c = (126 * c + m) / (2 * m);
    e = (126 * e + m) / (2 * m);
  }
  NInt d = NfeAtanTable()[e][c];
  if (t.xx - t.yy <= 0) {
    d = t.xy <= 0 ? d + 64 : 64 - d;
  } else if (t.xy < 0) {
    d = 128 - d;
  }
  return d == 128 ? 0 : d;
}

NByte CoherenceOf(const Tensor& t, NInt minModule) {
  const NLong f = t.xx / 36;
  const NLong g = t.yy / 36;
  if (f + g < NLong{minModule} * minModule) return 0;
  const NLong energy = (f >> 2) + (g >> 2);
  const NLong scale = energy * energy / 65025;
  if (scale < 1) return 0;
  const NLong h = 2 * ((t.xy / 36) >> 2);
  const NLong d = (f >> 2) - (g >> 2);
  return static_cast<NByte>(NfeNearestRoot((h * h + d * d) / scale));
}

}  // namespace

LocalOrientation OrientationOf(const Tensor& tensor, const OrientationSettings& settings) {
  // The ridge runs across the gradient.
  const NInt gradient = GradientOrientation(tensor, settings.useOldOrients);
  return {static_cast<NByte>((gradient + 64) % 128), CoherenceOf(tensor, settings.minModule)};
}

}  // namespace nfe
