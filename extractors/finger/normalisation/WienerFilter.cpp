/*
 * Denoises an image in place in three passes: 3 x 3 means, local deviations from those means, then
 * a blend of each pixel with its mean. The noise level is an average over the whole deviation
 * image, so the first two passes must be complete before any pixel is changed.
 */
#include "finger/normalisation/WienerFilter.h"

#include <algorithm>

#include "finger/arithmetic/FingerLookups.h"
#include "finger/normalisation/BoxMeans.h"
#include "finger/rows/ImageChecks.h"

namespace nfe {

NResult NfeLocalDeviation(const RowImage& image, const RowImage& mean, const RowImage& deviation) {
  N_CHECK(CheckSameSize(image, mean));
  N_CHECK(CheckSameSize(image, deviation));
  const NUInt width = image.width;
  const NUInt height = image.height;
  const FingerLookups& lookups = NfeFingerLookups();
  for (NUInt y = 0; y < height; ++y) {
    NByte* out = deviation.Row(y);
    if (y == 0 || y + 1 == height) {
      std::fill_n(out, width, NByte{0});
      continue;
    }
    // Eight pixels of 10 and one of 100 have the mean 20 and squares adding up to 10800, so the
    // deviation is the root of 10800 / 9 - 400 = 800, cut to 28.
    const NByte* rows[3] = {image.Row(y - 1), image.Row(y), image.Row(y + 1)};
    const NByte* means = mean.Row(y);
    out[0] = 0;
    out[width - 1] = 0;
    for (NUInt x = 1; x + 1 < width; ++x) {
      NLong squares = 0;
      for (const NByte* row : rows) {
        for (NUInt i = x - 1; i <= x + 1; ++i) squares += NLong{row[i]} * row[i];
      }
      const NLong m = means[x];
      out[x] = static_cast<NByte>(lookups.Isqrt(squares / 9 - m * m));
    }
  }
  return N_OK;
}

NResult NfeWienerFilter(const RowImage& image, const RowImage& meanWork,
                        const RowImage& deviationWork) {
  N_CHECK(NfeBoxMean3(image, meanWork));
  N_CHECK(NfeLocalDeviation(image, meanWork, deviationWork));
  const NUInt width = image.width;
  const NUInt height = image.height;

  NLong deviationSum = 0;
  for (NUInt y = 1; y + 1 < height; ++y) {
    const NByte* row = deviationWork.Row(y);
    for (NUInt x = 1; x + 1 < width; ++x) deviationSum += row[x];
  }
  // The divisor is (width - 1) (height - 1), not the number of pixels
  // summed; an image one pixel wide or high has no interior and no noise.
  const NLong divisor = NLong{width - 1} * (height - 1);
  const NLong noise = divisor == 0 ? 0 : deviationSum / divisor;

  for (NUInt y = 0; y < height; ++y) {
    NByte* pixels = image.Row(y);
    const NByte* means = meanWork.Row(y);
    const NByte* deviations = deviationWork.Row(y);
    for (NUInt x = 0; x < width; ++x) {
      // Raising s to at least the noise keeps the factor (s - noise) / s within 0 .. 1. Pixels at
      // or below the noise, the zero-deviation border among them, become their mean.
      const NLong s = std::max<NLong>(deviations[x], noise);
      const NLong m = means[x];
      // Pixel 120, mean 100, s 20 and noise 5 give 100 + 20 * 15 / 20 = 115. s is 0 only when the
      // noise is 0 too; the product is then 0 and the divisor 1 merely avoids dividing by zero.
      const NLong out = m + (pixels[x] - m) * (s - noise) / (s == 0 ? 1 : s);
      pixels[x] = static_cast<NByte>(std::clamp<NLong>(out, 0, 255));
    }
  }
  return N_OK;
}

}  // namespace nfe
