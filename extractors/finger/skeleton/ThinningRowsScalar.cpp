#include "finger/skeleton/ThinningRows.h"

namespace nfe {

bool ThinRowScalar(const ThinningRows& rows, NULong width, int subPass) {
  bool deleted = false;
  for (NULong x = 1; x + 1 < width; ++x) {
    if (!ThinsAt(rows, x, subPass)) continue;
    rows.row[x] = kBackgroundPixel;
    deleted = true;
  }
  return deleted;
}

}  // namespace nfe
