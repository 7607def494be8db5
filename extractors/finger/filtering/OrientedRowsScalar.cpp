/*
 * Filters a row one pixel at a time; the SSE2 kernels also fall back on these loops for ranges
 * shorter than eight pixels.
 */
#include "finger/filtering/OrientedRows.h"

namespace nfe {

void FilterInteriorScalar(const InteriorRow& row, NULong from, NULong to) {
  for (NULong x = from; x < to; ++x) {
    const NInt o = row.orientations[x];
    if (o == kNoFilter) continue;
    const NInt sum = KernelSum(row.kernels->byOrientation[o], row.centre + x);
    row.out[x] = static_cast<NByte>(row.divider->Divide(static_cast<NUInt>(sum)));
  }
}

void FilterBorderScalar(const BorderRow& row, NULong from, NULong to) {
  for (NULong x = from; x < to; ++x) {
    const NInt o = row.orientations[x];
    if (o == kNoFilter) continue;
    // The centre always lies inside: the weight is never 0.
    const KernelOffsets& kernel = row.kernels->byOrientation[o];
    // A flat area of 200 with 20000 of the weight inside gives 4000000 / 20000 = 200, so the edge
    // does not darken.
    row.out[x] = static_cast<NByte>(KernelSum(kernel, row.centre + x) / KernelSum(kernel, row.inside + x));
  }
}

}  // namespace nfe
