/*
 * Slides one 64-bit tensor sum along the row, adding the column that enters, orienting the pixel
 * from the means, then dropping the column that leaves.
 */
#include "finger/orientation/WindowOrientationRows.h"

namespace nfe {

namespace {

// x is signed because the window reaches into the zero padding before column 0.
Tensor ColumnAt(const TensorColumns& columns, NLong x) { return {columns.xx[x], columns.yy[x], columns.xy[x]}; }

}  // namespace

void OrientWindowRowScalar(const TensorColumns& columns, NULong width, NULong radius,
                           const OrientationSettings& settings, NByte* orientations, NByte* coherences) {
  const FingerLookups& lookups = NfeFingerLookups();
  const auto r = static_cast<NLong>(radius);
  const NLong area = (2 * r + 1) * (2 * r + 1);
  // With area 9, a sum of 14 gives 18 / 9 = 2, but -14 gives -10 / 9 = -1.
  const auto mean = [&](NLong sum) { return (sum + area / 2) / area; };
  // The window before x = 0 less its first column.
  Tensor window{};
  for (NLong x = -r; x < r; ++x) window += ColumnAt(columns, x);
  for (NLong x = 0; x < static_cast<NLong>(width); ++x) {
    window += ColumnAt(columns, x + r);
    const Tensor means{mean(window.xx), mean(window.yy), mean(window.xy)};
    if (coherences != nullptr) {
      const LocalOrientation local = OrientationOf(means, settings, lookups);
      orientations[x] = local.orientation;
      coherences[x] = local.coherence;
    } else {
      orientations[x] = RidgeOrientationOf(means, settings, lookups);
    }
    // Leaves 2r columns, ready for the next pixel's entering one.
    window -= ColumnAt(columns, x - r);
  }
}

}  // namespace nfe
