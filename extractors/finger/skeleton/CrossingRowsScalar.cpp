/*
 * Tests pixels one by one and packs the answers into a mask, lowest bit first.
 */
#include "finger/skeleton/CrossingRows.h"

namespace nfe {

NUInt CrossingPixelsScalar(const CrossingRows& rows, NULong x, NULong count, NUInt crossings) {
  NUInt found = 0;
  for (NULong i = 0; i < count; ++i) found |= NUInt{IsCrossingPixel(rows, x + i, crossings)} << i;
  return found;
}

}  // namespace nfe
