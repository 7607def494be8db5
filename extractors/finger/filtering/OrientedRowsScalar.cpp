#include "finger/filtering/OrientedRows.h"

namespace nfe {

void FilterInteriorScalar(const InteriorRow& row, NULong from, NULong to) {
  for (NULong x = from; x < to; ++x) {
    const NInt o = row.orientations[x];
    if (o == kNoFilter) continue;
    row.out[x] = static_cast<NByte>(row.divider->Divide(static_cast<NUInt>(InteriorSum(row.kernels[o], row.centre + x))));
  }
}

}  // namespace nfe
