// Eight pixels at a time (OrientationLanesSse2.h); the pixels past the
// last whole group take the scalar twin.
#include "finger/orientation/OrientationLanesSse2.h"
#include "finger/orientation/OrientationRows.h"

namespace nfe {

namespace {

using namespace orientation_lanes;

__m128i Load(const NInt* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

FourMeans MeansAt(const TensorMeans& means, NULong x) {
  return {Load(means.xx + x), Load(means.yy + x), Load(means.xy + x)};
}

}  // namespace

void OrientRowSse2(const TensorMeans& means, NULong width, const OrientationSettings& settings,
                   NByte* orientations, NByte* coherences) {
  const NULong x = ForSettings(settings, coherences != nullptr, [&]<bool Old, bool WithCoherence>() {
    const EightPixels<Old, WithCoherence> pixels(settings);
    NULong at = 0;
    for (; at + 8 <= width; at += 8)
      pixels.Orient(MeansAt(means, at), MeansAt(means, at + 4), orientations + at,
                    WithCoherence ? coherences + at : nullptr);
    return at;
  });
  OrientRowScalar({means.xx + x, means.yy + x, means.xy + x}, width - x, settings, orientations + x,
                  coherences != nullptr ? coherences + x : nullptr);
}

}  // namespace nfe
