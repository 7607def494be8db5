/*
 * Smooths an image with a fixed 3 x 3 kernel, using a slower bounds-checked mean for the border
 * and a direct weighted sum inside. Source and target must not share pixels, since row y - 1 of
 * source is read after that row of target is written.
 */
#include "finger/normalisation/LightSmooth.h"

#include "finger/rows/ImageChecks.h"

namespace nfe {

namespace {

// A pixel on the border: 4 times itself plus its neighbours inside the image
// (5 on an edge, 3 at a corner), over 9 or 7.
NByte BorderMean(const RowImage& image, NUInt x, NUInt y) {
  // The loop adds the pixel once more, which makes its weight 4. The divisor is then 6 + 3 = 9 on
  // an edge and 4 + 3 = 7 at a corner.
  NInt sum = 3 * image.Row(y)[x];
  NInt count = 0;
  // The coordinates are unsigned, so 0 - 1 would wrap round and the loop would visit nothing.
  for (NUInt j = y == 0 ? 0 : y - 1; j <= y + 1 && j < image.height; ++j) {
    for (NUInt i = x == 0 ? 0 : x - 1; i <= x + 1 && i < image.width; ++i) {
      sum += image.Row(j)[i];
      ++count;
    }
  }
  return static_cast<NByte>(sum / (count + 3));
}

}  // namespace

NResult NfeLightSmooth(const RowImage& source, const RowImage& target) {
  N_CHECK(CheckSameSize(source, target));
  if (source.width < 2 || source.height < 2) return nbase::Fail(N_E_ARGUMENT, kImageTooSmall);
  const NUInt width = source.width;
  const NUInt height = source.height;
  for (NUInt y = 0; y < height; ++y) {
    NByte* out = target.Row(y);
    if (y == 0 || y + 1 == height) {
      for (NUInt x = 0; x < width; ++x) out[x] = BorderMean(source, x, y);
      continue;
    }
    const NByte* above = source.Row(y - 1);
    const NByte* row = source.Row(y);
    const NByte* below = source.Row(y + 1);
    out[0] = BorderMean(source, 0, y);
    out[width - 1] = BorderMean(source, width - 1, y);
    for (NUInt x = 1; x + 1 < width; ++x) {
      const NInt diagonals = above[x - 1] + above[x + 1] + below[x - 1] + below[x + 1];
      const NInt sides = above[x] + below[x] + row[x - 1] + row[x + 1];
      // The weights add up to 4 * 5 + 4 * 7 + 72 = 120, so flat areas keep their value and the
      // result fits a byte.
      out[x] = static_cast<NByte>((5 * diagonals + 7 * sides + 72 * row[x]) / 120);
    }
  }
  return N_OK;
}

}  // namespace nfe
