/*
 * Thresholds an image row by row against local window means and writes 0 or 255. Each function
 * runs its checks first, then allocates WindowMeans for its radii, and for each row calls Advance
 * before reading that row's original pixels and means. A failed check or allocation returns before
 * any output is written.
 */
#include "finger/binarisation/Binarize.h"

#include <array>

#include "finger/binarisation/BinarizeRows.h"
#include "finger/binarisation/WindowMeans.h"
#include "finger/rows/ImageChecks.h"

namespace nfe {

NResult NfeBinarize(const RowImage& image, NInt window) {
  N_CHECK(CheckImage(image));
  N_CHECK(CheckWindow(window));
  const std::array radii{static_cast<NULong>(window)};
  WindowMeans means;
  N_CHECK(means.Allocate(image, radii));
  for (NULong y = 0; y < image.height; ++y) {
    // Pixel values come from means.Original(y), not from the image, because image row y is the
    // output of the same call.
    means.Advance(y);
    ThresholdRow(means.Original(y), means.Means(0), image.Row(static_cast<NUInt>(y)), image.width);
  }
  return N_OK;
}

NResult NfeBinarizeTwoWindows(const RowImage& source, const RowImage& target, NInt window1, NInt window3) {
  N_CHECK(CheckSameSize(source, target));
  N_CHECK(CheckWindow(window1));
  N_CHECK(CheckWindow(window3));
  // The order of the two radii does not matter here, since the kernel only uses the sum of both
  // means.
  const std::array radii{static_cast<NULong>(window1), static_cast<NULong>(window3)};
  WindowMeans means;
  N_CHECK(means.Allocate(source, radii));
  for (NULong y = 0; y < source.height; ++y) {
    means.Advance(y);
    ThresholdByPairRow(means.Original(y), means.Means(0), means.Means(1), target.Row(static_cast<NUInt>(y)),
                       source.width);
  }
  return N_OK;
}

NResult NfeBinarizeByDensity(const RowImage& image, const RowImage& density, NInt threshold1,
                             NInt threshold2, NInt window1, NInt window2, NInt window3) {
  N_CHECK(CheckSameSize(image, density));
  N_CHECK(CheckWindow(window1));
  N_CHECK(CheckWindow(window2));
  N_CHECK(CheckWindow(window3));
  // The order is fixed: position i becomes means.Means(i), and DensityWindow picks 0 for densities
  // from threshold1 on, 1 from threshold2 on and 2 below.
  const std::array radii{static_cast<NULong>(window1), static_cast<NULong>(window2),
                         static_cast<NULong>(window3)};
  WindowMeans means;
  N_CHECK(means.Allocate(image, radii));
  for (NULong y = 0; y < image.height; ++y) {
    means.Advance(y);
    const NByte* const windows[3] = {means.Means(0), means.Means(1), means.Means(2)};
    ThresholdByDensityRow(means.Original(y), density.Row(static_cast<NUInt>(y)), windows, threshold1, threshold2,
                          image.Row(static_cast<NUInt>(y)), image.width);
  }
  return N_OK;
}

}  // namespace nfe
