/*
 * Votes on interior pixels singly; at width 1 both border writes hit the same pixel.
 */
#include "finger/binarisation/MajorityRows.h"

namespace nfe {

void MajorityRowScalar(const NByte* above, const NByte* row, const NByte* below, NByte* out, NULong width) {
  out[0] = 255;
  for (NULong x = 1; x + 1 < width; ++x) out[x] = MajorityAt(above, row, below, x);
  out[width - 1] = 255;
}

}  // namespace nfe
