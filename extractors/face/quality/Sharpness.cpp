// How much local detail a face shows: the mean absolute difference of each
// interior pixel from the mean of its 3 x 3 block.
#include <cmath>

#include "common/ByteRounding.h"
#include "common/GrayRaster.h"
#include "face/quality/FaceQuality.h"

namespace {

// Sum over the interior of |pixel - block sum x 1/9|, rows top to bottom;
// the block sums move along each row as sums of three column triples.
double SumOfDeviations(const nfeatures::GrayRaster& raster) {
  double sum = 0.0;
  for (NUInt y = 1; y + 1 < raster.height; ++y) {
    const NByte* above = raster.Row(y - 1);
    const NByte* row = raster.Row(y);
    const NByte* below = raster.Row(y + 1);
    const auto triple = [&](NUInt x) { return above[x] + row[x] + below[x]; };
    int left = triple(0), middle = triple(1);
    for (NUInt x = 1; x + 1 < raster.width; ++x) {
      const int right = triple(x + 1);
      const double mean = (left + middle + right) * (1.0 / 9.0);
      sum += std::fabs(row[x] - mean);
      left = middle;
      middle = right;
    }
  }
  return sum;
}

}  // namespace

NResult NleMeasureSharpness(HNImage pImage, double* pSharpness) {
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(pSharpness);
  nfeatures::GrayRaster raster{};
  N_CHECK(nfeatures::RequireGrayRaster(pImage, u"pImage is invalid", u"pImage", &raster));
  // Images less than three pixels wide or high have no interior.
  const bool hasInterior = raster.width > 2 && raster.height > 2;
  *pSharpness = hasInterior ? SumOfDeviations(raster) / static_cast<double>(raster.PixelCount()) : 0.0;
  return N_OK;
}

NResult NleSharpnessQualityFromSharpness(HNImage pImage, double sharpness, NByte* pQuality) {
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(pQuality);
  if (sharpness > 4) {
    *pQuality = 255;
  } else if (sharpness > 1) {
    *pQuality = nfeatures::RoundToByte(42.33 * sharpness + 85.66);
  } else if (sharpness > 0.5) {
    *pQuality = nfeatures::RoundToByte(256 * sharpness - 128);
  } else {
    *pQuality = 0;
  }
  return N_OK;
}
