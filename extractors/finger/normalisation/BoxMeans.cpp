/*
 * Replaces each pixel by the mean of a square window, using column sums that are updated as the
 * window moves down, so the cost of a row does not grow with the window height. The public
 * functions check their images and differ only in target and radius.
 */
#include "finger/normalisation/BoxMeans.h"

#include <algorithm>

#include "finger/rows/ImageChecks.h"
#include "finger/rows/RingColumnSums.h"
#include "finger/rows/RunningWindow.h"

namespace nfe {

namespace {

// target may be source: the rows the window still needs after their output
// was written are read from the ring.
NResult BoxMeanInto(const RowImage& source, const RowImage& target, NULong radius) {
  const NULong width = source.width;
  RingColumnSums columns;
  N_CHECK(columns.Allocate(source.width, source.height, radius));
  const auto enter = [&](NULong row) {
    // The row is copied into the ring before it is added to the sums, so Leave can still subtract
    // the original values after an in-place run has overwritten them.
    std::copy_n(source.Row(static_cast<NUInt>(row)), width, columns.Slot(row));
    columns.Enter(row);
  };
  const auto leave = [&](NULong row) { columns.Leave(row); };
  const auto emit = [&](NULong y, nfeatures::Span rows) {
    // The window holds fewer rows near the top and bottom, so the divisor is taken from the actual
    // row span.
    columns.WindowMeans(rows.Size(), target.Row(static_cast<NUInt>(y)));
  };
  StepWindowDown(source.height, radius, enter, leave, emit);
  return N_OK;
}

}  // namespace

NResult NfeBoxMean3(const RowImage& source, const RowImage& target) {
  N_CHECK(CheckSameSize(source, target));
  return BoxMeanInto(source, target, 1);
}

NResult NfeBoxMean3InPlace(const RowImage& image) {
  N_CHECK(CheckImage(image));
  return BoxMeanInto(image, image, 1);
}

NResult NfeBoxMean(const RowImage& image, NInt halfWidth) {
  N_CHECK(CheckImage(image));
  // Checked while still signed, before the cast to an unsigned radius.
  N_CHECK(CheckWindow(halfWidth));
  return BoxMeanInto(image, image, static_cast<NULong>(halfWidth));
}

}  // namespace nfe
