#include "finger/framing/ReturnedImage.h"

#include <algorithm>

#include "finger/rows/ImageChecks.h"

namespace nfe {

NResult NfeFrameReturnedImage(const RowImage& processed, FrameBox placed, NInt width, NInt height,
                              NSizeType stride, NByte* pixels) {
  N_CHECK(CheckImage(processed));
  if (placed.x < 0 || placed.y < 0 || placed.width <= 0 || placed.height <= 0 ||
      placed.width > width - placed.x || placed.height > height - placed.y)
    return nbase::Fail(N_E_ARGUMENT, kBoxOutsideImage);
  for (NInt i = 0; i < height; ++i) {
    NByte* out = pixels + static_cast<NSizeType>(i) * stride;
    const NInt inside = i - placed.y;
    if (inside < 0 || inside >= placed.height) {
      std::fill_n(out, width, NByte{255});
      continue;
    }
    const NByte* from = processed.Row(static_cast<NUInt>(static_cast<NLong>(inside) * processed.height / placed.height));
    std::fill_n(out, placed.x, NByte{255});
    for (NInt j = 0; j < placed.width; ++j)
      out[placed.x + j] = from[static_cast<NLong>(j) * processed.width / placed.width];
    std::fill(out + placed.x + placed.width, out + width, NByte{255});
  }
  return N_OK;
}

}  // namespace nfe
