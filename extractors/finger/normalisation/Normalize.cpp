/*
 * Slides a window of rows down the image and overwrites each row of smoothed with its stretched
 * pixels. Entering rows store their distances in a ring, which gives each emitted row its mean
 * distances and is read again when rows leave. NfeNormalize checks its arguments before handing
 * over to NormalizeRows.
 */
#include "finger/normalisation/Normalize.h"

#include "common/ScratchBlock.h"
#include "finger/rows/ImageChecks.h"
#include "finger/rows/RingColumnSums.h"
#include "finger/rows/RunningWindow.h"
#include "finger/normalisation/NormalizeRows.h"

namespace nfe {

namespace {

NResult NormalizeRows(const RowImage& image, const RowImage& smoothed, NULong radius) {
  const NULong width = image.width;
  // The distances |L - I| of the rows in the window, since L's rows are
  // overwritten by the result before they leave it.
  RingColumnSums distances;
  nfeatures::Scratch<NByte> spreads;
  N_CHECK(distances.Allocate(image.width, image.height, radius));
  N_CHECK(nfeatures::AllocateScratch(width, spreads));
  const auto enter = [&](NULong row) {
    DistanceRow(image.Row(static_cast<NUInt>(row)), smoothed.Row(static_cast<NUInt>(row)), distances.Slot(row),
                width);
    distances.Enter(row);
  };
  const auto leave = [&](NULong row) { distances.Leave(row); };
  const auto emit = [&](NULong y, nfeatures::Span rows) {
    distances.WindowMeans(rows.Size(), spreads.get());
    // Row y of smoothed is both the centre of the range and the output. With smoothed 100 and
    // spread 20 the range is 80 .. 120, so a pixel of 110 becomes 30 * 255 / 40 = 191.
    StretchRow(image.Row(static_cast<NUInt>(y)), spreads.get(), smoothed.Row(static_cast<NUInt>(y)), width);
  };
  StepWindowDown(image.height, radius, enter, leave, emit);
  return N_OK;
}

}  // namespace

NResult NfeNormalize(const RowImage& image, const RowImage& smoothed, NInt halfWidth) {
  N_CHECK(CheckSameSize(image, smoothed));
  // Must precede the cast below, which would turn a negative half-width into a huge radius.
  N_CHECK(CheckWindow(halfWidth));
  return NormalizeRows(image, smoothed, static_cast<NULong>(halfWidth));
}

}  // namespace nfe
