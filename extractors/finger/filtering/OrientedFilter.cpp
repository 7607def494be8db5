#include "finger/filtering/OrientedFilter.h"

#include <algorithm>

#include "finger/filtering/FilterRows.h"
#include "finger/orientation/PixelOrientations.h"
#include "finger/rows/ImageChecks.h"
#include "finger/rows/RowImageStore.h"

namespace nfe {

namespace {

template <typename Row>
NResult FilterAlong(const RowImage& orientations, const RowImage& image, const OrientedKernelSet<Row>& set) {
  return FilterRows(image, set, [&](NULong y, NInt* chosen) {
    const NByte* orientation = orientations.Row(static_cast<NUInt>(y));
    for (NULong x = 0; x < image.width; ++x) chosen[x] = orientation[x] & 127;
  });
}

NResult FilterAlong(const RowImage& orientations, const RowImage& image, KernelSetKind kind) {
  return kind == KernelSetKind::kLong ? FilterAlong(orientations, image, kLongSet)
                                      : FilterAlong(orientations, image, kShortSet);
}

}  // namespace

NResult NfeOrientedFilter(const RowImage& orientations, const RowImage& image, KernelSetKind kind) {
  N_CHECK(CheckSameSize(orientations, image));
  return FilterAlong(orientations, image, kind);
}

NResult NfeIteratedOrientedFilter(const RowImage& image, NInt window, NInt iterations, bool useOldOrients,
                                  KernelSetKind kind) {
  N_CHECK(CheckImage(image));
  N_CHECK(CheckWindow(window));
  if (iterations <= 0) return N_OK;
  // The orientation stage overwrites its input with the coherence, which
  // this stage does not use: it reads a copy of the image.
  RowImageStore copy;
  RowImageStore orientations;
  N_CHECK(copy.Allocate(image.width, image.height));
  N_CHECK(orientations.Allocate(image.width, image.height));
  const OrientationSettings settings{0, useOldOrients};
  for (NInt pass = 0; pass < iterations; ++pass) {
    for (NUInt y = 0; y < image.height; ++y) std::copy_n(image.Row(y), image.width, copy.Image().Row(y));
    N_CHECK(NfePixelOrientations(copy.Image(), orientations.Image(), window, settings));
    N_CHECK(FilterAlong(orientations.Image(), image, kind));
  }
  return N_OK;
}

}  // namespace nfe
