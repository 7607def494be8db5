#include "finger/binarisation/Binarize.h"

#include <array>

#include "finger/binarisation/WindowMeans.h"
#include "finger/rows/ImageChecks.h"

namespace nfe {

namespace {

NByte Threshold(NByte value, NUInt mean) { return value >= mean ? 255 : 0; }

}  // namespace

NResult NfeBinarize(const RowImage& image, NInt window) {
  N_CHECK(CheckImage(image));
  N_CHECK(CheckWindow(window));
  const std::array radii{static_cast<NULong>(window)};
  WindowMeans means;
  N_CHECK(means.Allocate(image, radii));
  for (NULong y = 0; y < image.height; ++y) {
    means.Advance(y);
    const NByte* original = means.Original(y);
    const NByte* mean = means.Means(0);
    NByte* out = image.Row(static_cast<NUInt>(y));
    for (NULong x = 0; x < image.width; ++x) out[x] = Threshold(original[x], mean[x]);
  }
  return N_OK;
}

NResult NfeBinarizeTwoWindows(const RowImage& source, const RowImage& target, NInt window1, NInt window3) {
  N_CHECK(CheckSameSize(source, target));
  N_CHECK(CheckWindow(window1));
  N_CHECK(CheckWindow(window3));
  const std::array radii{static_cast<NULong>(window1), static_cast<NULong>(window3)};
  WindowMeans means;
  N_CHECK(means.Allocate(source, radii));
  for (NULong y = 0; y < source.height; ++y) {
    means.Advance(y);
    const NByte* original = means.Original(y);
    const NByte* mean1 = means.Means(0);
    const NByte* mean3 = means.Means(1);
    NByte* out = target.Row(static_cast<NUInt>(y));
    for (NULong x = 0; x < source.width; ++x) {
      out[x] = Threshold(original[x], (NUInt{mean1[x]} + mean3[x]) / 2);
    }
  }
  return N_OK;
}

NResult NfeBinarizeByDensity(const RowImage& image, const RowImage& density, NInt threshold1,
                             NInt threshold2, NInt window1, NInt window2, NInt window3) {
  N_CHECK(CheckSameSize(image, density));
  N_CHECK(CheckWindow(window1));
  N_CHECK(CheckWindow(window2));
  N_CHECK(CheckWindow(window3));
  const std::array radii{static_cast<NULong>(window1), static_cast<NULong>(window2),
                         static_cast<NULong>(window3)};
  WindowMeans means;
  N_CHECK(means.Allocate(image, radii));
  for (NULong y = 0; y < image.height; ++y) {
    means.Advance(y);
    const NByte* original = means.Original(y);
    const NByte* g = density.Row(static_cast<NUInt>(y));
    NByte* out = image.Row(static_cast<NUInt>(y));
    for (NULong x = 0; x < image.width; ++x) {
      const std::size_t chosen = g[x] >= threshold1 ? 0 : g[x] >= threshold2 ? 1 : 2;
      out[x] = Threshold(original[x], means.Means(chosen)[x]);
    }
  }
  return N_OK;
}

}  // namespace nfe
