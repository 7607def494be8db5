// Eight pixels at a time (OrientationLanesSse2.h); the pixels past the
// last whole group take the scalar twin.
#include "finger/orientation/OrientationLanesSse2.h"
#include "finger/orientation/OrientationRows.h"

namespace nfe {

namespace {

using orientation_lanes::EightPixels;
using orientation_lanes::ForSettings;
using orientation_lanes::FourMeans;

// Takes the means of pixels x .. x + 3, so x + 4 must not pass the row's width.
FourMeans MeansAt(const TensorMeans& means, NULong x) {
  return {LoadLanes(means.xx + x), LoadLanes(means.yy + x), LoadLanes(means.xy + x)};
}

}  // namespace

void OrientRowSse2(const TensorMeans& means, NULong width, const OrientationSettings& settings,
                   NByte* orientations, NByte* coherences) {
  // The lambda returns how many pixels it has done, which is where the scalar twin takes over.
  const NULong x = ForSettings(settings, coherences != nullptr, [&]<bool Old, bool WithCoherence>() {
    const EightPixels<Old, WithCoherence> pixels(settings);
    NULong at = 0;
    // At width 21 the groups start at 0 and 8, and 5 pixels remain.
    for (; at + 8 <= width; at += 8)
      pixels.Orient(MeansAt(means, at), MeansAt(means, at + 4), orientations + at,
                    WithCoherence ? coherences + at : nullptr);
    return at;
  });
  // A null coherences is passed on without the offset, since the twin tests it for null.
  OrientRowScalar({means.xx + x, means.yy + x, means.xy + x}, width - x, settings, orientations + x,
                  coherences != nullptr ? coherences + x : nullptr);
}

}  // namespace nfe
