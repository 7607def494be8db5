/*
 * Paints white, in place, each pixel whose byte in the equally sized orientation image has its top
 * bit set, and leaves the other pixels as they were.
 */
#include "finger/edges/Whitening.h"

#include "finger/rows/ImageChecks.h"

namespace nfe {

NResult NfeWhitenBackground(const RowImage& image, const RowImage& orientations) {
  if (image.rows == nullptr || orientations.rows == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  N_CHECK(CheckSameSize(image, orientations));
  for (NUInt y = 0; y < image.height; ++y) {
    NByte* pixels = image.Row(y);
    const NByte* orientation = orientations.Row(y);
    for (NUInt x = 0; x < image.width; ++x) {
      if ((orientation[x] & 0x80) != 0) pixels[x] = 255;
    }
  }
  return N_OK;
}

}  // namespace nfe
