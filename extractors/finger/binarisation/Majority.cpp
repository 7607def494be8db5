#include "finger/binarisation/Majority.h"

#include <algorithm>

#include "finger/binarisation/EdgeTest.h"
#include "finger/common/ImageChecks.h"
#include "finger/common/RowRing.h"

namespace nfe {

NResult NfeMajority3(const RowImage& binary) {
  N_CHECK(CheckImage(binary));
  const NULong width = binary.width;
  const NULong height = binary.height;
  RowRing originals;
  N_CHECK(originals.Allocate(binary.width, 3));
  if (height > 0) originals.Keep(0, binary.Row(0));
  for (NULong y = 0; y < height; ++y) {
    if (y + 1 < height) originals.Keep(y + 1, binary.Row(static_cast<NUInt>(y + 1)));
    NByte* out = binary.Row(static_cast<NUInt>(y));
    if (y == 0 || y + 1 == height) {
      std::fill_n(out, width, NByte{255});
      continue;
    }
    out[0] = 255;
    out[width - 1] = 255;
    for (NULong x = 1; x + 1 < width; ++x) {
      const NUInt sum = Sum3x3(originals.Row(y - 1), originals.Row(y), originals.Row(y + 1), x);
      out[x] = sum > 1151 ? 255 : 0;
    }
  }
  return N_OK;
}

}  // namespace nfe
