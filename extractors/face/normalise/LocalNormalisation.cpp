// Local normalisation: each pixel's distance from the mean of its window,
// scaled by the square root of 128 over the window's standard deviation.
#include <algorithm>
#include <cmath>

#include "face/normalise/LocalNormalisationValue.h"
#include "face/normalise/PhotometricNormalisation.h"
#include "face/normalise/RasterStep.h"

NByte nle::LocalNormalisationValue(NByte pixel, const nfeatures::WindowSums& sums) {
  const auto n = static_cast<double>(sums.count);
  const double mean = static_cast<double>(sums.sum) / n;
  // Q / n - m^2 can round to just below zero, and its square root would be
  // NaN: such a window counts as flat.
  const double variance = static_cast<double>(sums.squares) / n - mean * mean;
  const double deviation = variance > 0.0 ? std::sqrt(variance) : 0.0;
  if (deviation == 0.0) return 128;
  const double offset = std::trunc(std::sqrt(128.0 / deviation) * (pixel - mean)) + 128.0;
  return static_cast<NByte>(std::clamp(offset, 0.0, 255.0));
}

NResult NlePhnLocalNormalization(NUInt width, NUInt height, NByte* pSrc, NByte* pDst,
                                 NInt radius) {
  N_CHECK(nle::CheckRadius(radius, u"radius is out of range", u"radius"));
  return nle::RunRasterStep(width, height, pSrc, pDst, [&](const NByte* source, NByte* target,
                                                           NULong) {
    nfeatures::Scratch<NLong> columns;
    N_CHECK(nfeatures::AllocateScratch(2 * NULong{width}, columns));
    nfeatures::ForEachWindow(width, height, source, static_cast<NULong>(radius), columns.get(),
                       [&](NUInt x, NUInt y, const nfeatures::WindowSums& sums) {
                         const NULong i = NULong{y} * width + x;
                         target[i] = nle::LocalNormalisationValue(source[i], sums);
                       });
    return N_OK;
  });
}
