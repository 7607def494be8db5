// How many grey levels a face shows.
#include <cmath>

#include "common/ByteRounding.h"
#include "common/GrayRaster.h"
#include "face/quality/FaceQuality.h"

NResult NleCountGrayLevels(HNImage pImage, NInt* pCount) {
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(pCount);
  nfeatures::GrayRaster raster{};
  N_CHECK(nfeatures::RequireGrayRaster(pImage, u"pImage is invalid", u"pImage", &raster));
  // One flag for each value a byte can hold, so a pixel can index it unchecked.
  bool present[256] = {};
  for (NUInt y = 0; y < raster.height; ++y) {
    const NByte* row = raster.Row(y);
    for (NUInt x = 0; x < raster.width; ++x) present[row[x]] = true;
  }
  NInt count = 0;
  for (const bool level : present) count += level ? 1 : 0;
  *pCount = count;
  return N_OK;
}

// Linear in log2 of the count: 128 levels give (7 - 6) * 255 / 2 = 127.5 before rounding. Zero is
// handled apart because its logarithm is not finite.
NResult NleCountQualityFromCount(HNImage pImage, NInt count, NByte* pQuality) {
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(pQuality);
  *pQuality = count == 0 ? 255 : nfeatures::RoundToByte((std::log2(count) - 6) * 255 / 2);
  return N_OK;
}
