#include "finger/normalisation/Normalize.h"

#include <algorithm>
#include <cstdlib>

#include "common/ScratchBlock.h"
#include "finger/common/ImageChecks.h"
#include "finger/common/RowRing.h"
#include "finger/common/RunningWindow.h"

namespace nfe {

namespace {

NByte Stretch(NInt pixel, NInt smoothed, NInt spread) {
  const NInt lo = smoothed < spread ? 0 : smoothed - spread;
  const NInt hi = smoothed > 255 - spread ? 255 : smoothed + spread;
  if (lo == hi) return static_cast<NByte>(pixel);
  if (pixel <= lo) return 0;
  if (pixel >= hi) return 255;
  return static_cast<NByte>((pixel - lo) * 255 / (hi - lo));
}

}  // namespace

NResult NfeNormalize(const RowImage& image, const RowImage& smoothed, NInt halfWidth) {
  N_CHECK(CheckSameSize(image, smoothed));
  N_CHECK(CheckWindow(halfWidth));
  const auto radius = static_cast<NULong>(halfWidth);
  const NULong width = image.width;
  nle::Scratch<NLong> columns;
  N_CHECK(nle::AllocateScratch(width, columns, true));
  // The distances |L - I| of the rows in the window, since L's rows are
  // overwritten by the result before they leave it.
  RowRing distances;
  N_CHECK(distances.Allocate(image.width, std::min<NULong>(2 * radius + 1, image.height)));

  NLong* sums = columns.get();
  const auto enter = [&](NULong row) {
    const NByte* pixels = image.Row(static_cast<NUInt>(row));
    const NByte* means = smoothed.Row(static_cast<NUInt>(row));
    NByte* distance = distances.Slot(row);
    for (NULong x = 0; x < width; ++x) {
      distance[x] = static_cast<NByte>(std::abs(means[x] - pixels[x]));
      sums[x] += distance[x];
    }
  };
  const auto leave = [&](NULong row) {
    const NByte* distance = distances.Row(row);
    for (NULong x = 0; x < width; ++x) sums[x] -= distance[x];
  };
  const auto emit = [&](NULong y, nle::Span rows) {
    const NByte* pixels = image.Row(static_cast<NUInt>(y));
    NByte* out = smoothed.Row(static_cast<NUInt>(y));
    SlideAlongRow(sums, width, radius, [&](NULong x, NLong sum, nle::Span columnSpan) {
      const auto spread = static_cast<NInt>(sum / static_cast<NLong>(rows.Size() * columnSpan.Size()));
      out[x] = Stretch(pixels[x], out[x], spread);
    });
  };
  StepWindowDown(image.height, radius, enter, leave, emit);
  return N_OK;
}

}  // namespace nfe
