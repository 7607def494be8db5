/*
 * Turns window means into angle and coherence bytes one pixel at a time, both for builds without
 * SSE2 and for the pixels the SSE2 kernel leaves over.
 */
#include "finger/orientation/OrientationRows.h"

namespace nfe {

void OrientRowScalar(const TensorMeans& means, NULong width, const OrientationSettings& settings,
                     NByte* orientations, NByte* coherences) {
  const FingerLookups& lookups = NfeFingerLookups();
  // Tested once per row, so this loop skips the coherence arithmetic.
  if (coherences == nullptr) {
    for (NULong x = 0; x < width; ++x)
      orientations[x] = RidgeOrientationOf({means.xx[x], means.yy[x], means.xy[x]}, settings, lookups);
    return;
  }
  for (NULong x = 0; x < width; ++x) {
    const LocalOrientation local = OrientationOf({means.xx[x], means.yy[x], means.xy[x]}, settings, lookups);
    orientations[x] = local.orientation;
    coherences[x] = local.coherence;
  }
}

}  // namespace nfe
