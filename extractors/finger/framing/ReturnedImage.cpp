#include "finger/framing/ReturnedImage.h"

#include <algorithm>

#include "finger/rows/ImageChecks.h"

namespace nfe {

namespace {

// to[j] = from[floor(j * fromWidth / toWidth)] for j < toWidth. The source
// column steps by the quotient and carries the remainder, keeping
// column * toWidth + carry == j * fromWidth with carry below toWidth: the
// floor of the quotient without a division per pixel.
void ScaleRow(const NByte* from, NULong fromWidth, NByte* to, NInt toWidth) {
  const auto divisor = static_cast<NULong>(toWidth);
  // The usual case: the print was processed at its own resolution.
  if (fromWidth == divisor) {
    std::copy_n(from, toWidth, to);
    return;
  }
  const NULong whole = fromWidth / divisor;
  const NULong part = fromWidth % divisor;
  NULong column = 0;
  NULong carry = 0;
  for (NInt j = 0; j < toWidth; ++j) {
    to[j] = from[column];
    column += whole;
    carry += part;
    if (carry >= divisor) {
      carry -= divisor;
      ++column;
    }
  }
}

}  // namespace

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
    ScaleRow(from, processed.width, out + placed.x, placed.width);
    std::fill(out + placed.x + placed.width, out + width, NByte{255});
  }
  return N_OK;
}

}  // namespace nfe
