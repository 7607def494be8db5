/*
 * Smooths an image along its ridges in place, either once with orientations the caller supplies or
 * repeatedly with orientations estimated here. Both ways end in FilterAlong, which picks the
 * kernel table and hands FilterRows one row of orientations at a time.
 */
#include "finger/filtering/OrientedFilter.h"

#include "finger/filtering/FilterRows.h"
#include "finger/filtering/PassRows.h"
#include "finger/orientation/PixelOrientations.h"
#include "finger/rows/ImageChecks.h"
#include "finger/rows/RowImageStore.h"

namespace nfe {

namespace {

template <typename Row>
NResult FilterAlong(const RowImage& orientations, const RowImage& image, const OrientedKernelSet<Row>& set) {
  return FilterRows(image, set, [&](NULong y, NInt* chosen) {
    ChooseEveryPixel(orientations.Row(static_cast<NUInt>(y)), image.width, chosen);
    return true;
  });
}

// The two sets have different row types, so the run-time kind is resolved here into one of two
// template instances.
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
  // The arguments are checked even when there is nothing to do; the image then stays untouched.
  if (iterations <= 0) return N_OK;
  // This stage takes the orientations without their coherence.
  RowImageStore orientations;
  N_CHECK(orientations.Allocate(image.width, image.height));
  const RowImage noCoherence{0, 0, nullptr};
  const OrientationSettings settings{0, useOldOrients};
  for (NInt pass = 0; pass < iterations; ++pass) {
    // Each estimate reads the image as the previous pass left it, so the two calls must alternate
    // in this order.
    N_CHECK(NfePixelOrientations(image, orientations.Image(), noCoherence, window, settings));
    N_CHECK(FilterAlong(orientations.Image(), image, kind));
  }
  return N_OK;
}

}  // namespace nfe
