/*
 * Applies the per-point flag and density formulas along one row, with no state between points.
 */
#include "finger/binarisation/DensityRows.h"

namespace nfe {

void EdgeFlagsRowScalar(const EdgeFlagRows& rows, NULong width, NByte* counted, NByte* edges) {
  for (NULong x = 0; x < width; ++x) EdgeFlagsAt(rows, x, width, counted, edges);
}

void HalfPixelFlagsRowScalar(const HalfPixelRows& rows, NULong width, NByte* counted, NByte* edges) {
  // Points 0 and 2 width - 1 are left to the caller, as their side column would lie outside the
  // row.
  for (NULong k = 1; k + 1 < 2 * width; ++k) HalfPixelFlagsAt(rows, k, counted, edges);
}

void DensityRowScalar(const DensityCounts& counts, const NByte* orientations, NByte* out, NULong width) {
  for (NULong x = 0; x < width; ++x) {
    out[x] = DensityOf(counts.counted[counts.scale * x], counts.edges[counts.scale * x], orientations[x]);
  }
}

}  // namespace nfe
