// The contrast stretch: the levels between the darkest and the brightest 1%
// of the pixels spread over 0..255 through one table of 256 entries.
#include <algorithm>

#include "common/ByteRounding.h"
#include "face/normalise/PhotometricNormalisation.h"
#include "face/normalise/RasterStep.h"

NResult NlePhnStretchContrast(NUInt width, NUInt height, NByte* pSrc, NByte* pDst) {
  const NULong count = NULong{width} * height;
  if (count == 0) return N_OK;
  N_CHECK_NOT_NULL(pSrc);
  NULong histogram[256] = {};
  for (NULong i = 0; i < count; ++i) ++histogram[pSrc[i]];

  // low: the first level at which the count from the dark end reaches 1% of
  // the pixels; high: the last, not below low, at which the count from the
  // bright end does.
  const NULong onePercent = (count + 50) / 100;
  int low = 256;
  NULong cumulative = 0;
  for (int level = 0; level < 256; ++level) {
    cumulative += histogram[level];
    if (cumulative >= onePercent) {
      low = level;
      break;
    }
  }
  int high = low - 1;
  cumulative = 0;
  for (int level = 255; level >= low; --level) {
    cumulative += histogram[level];
    if (cumulative >= onePercent) {
      high = level;
      break;
    }
  }

  NByte* destination = pDst != nullptr ? pDst : pSrc;
  // A face of (nearly) one level has no spread to stretch: it goes on as it is.
  if (low >= high) {
    if (destination != pSrc) std::copy_n(pSrc, count, destination);
    return N_OK;
  }
  const double scale = 255.0 / (high - low);
  NByte stretched[256];
  for (int level = 0; level < 256; ++level) stretched[level] = nfeatures::RoundToByte((level - low) * scale);
  for (NULong i = 0; i < count; ++i) destination[i] = stretched[pSrc[i]];
  return N_OK;
}
