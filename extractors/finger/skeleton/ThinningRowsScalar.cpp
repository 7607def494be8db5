/*
 * Tests a row's inner pixels one by one against the thinning table.
 */
#include "finger/skeleton/ThinningRows.h"

namespace nfe {

NULong ThinRowScalar(const ThinningRows& rows, NULong width, int subPass, NUInt* deleted) {
  NULong count = 0;
  // An unsigned width - 1 would wrap at width 0.
  for (NULong x = 1; x + 1 < width; ++x) {
    if (ThinsAt(rows, x, subPass)) deleted[count++] = static_cast<NUInt>(x);
  }
  return count;
}

}  // namespace nfe
