#include "finger/binarisation/EdgeShare.h"

#include "finger/binarisation/EdgeTest.h"
#include "finger/common/ImageChecks.h"

namespace nfe {

NResult NfeEdgeShare(const RowImage& binary, const RowImage& orientations, NByte* g) {
  N_CHECK(CheckSameSize(binary, orientations));
  N_CHECK_NOT_NULL(g);
  NULong counted = 0;
  NULong edges = 0;
  for (NULong y = 1; y + 1 < binary.height; ++y) {
    const NByte* orientation = orientations.Row(static_cast<NUInt>(y));
    for (NULong x = 1; x + 1 < binary.width; ++x) {
      if (!IsCountedPixel(binary, y, x, orientation[x])) continue;
      ++counted;
      const NUInt sum = Sum3x3(binary.Row(static_cast<NUInt>(y - 1)), binary.Row(static_cast<NUInt>(y)),
                               binary.Row(static_cast<NUInt>(y + 1)), x);
      if (IsEdgeSum(sum)) ++edges;
    }
  }
  *g = counted == 0 ? 0 : static_cast<NByte>(edges * 255 / counted);
  return N_OK;
}

}  // namespace nfe
