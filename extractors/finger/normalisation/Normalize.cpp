#include "finger/normalisation/Normalize.h"

#include <algorithm>
#include <cstdlib>

#include "finger/rows/ImageChecks.h"
#include "finger/rows/RingColumnSums.h"
#include "finger/rows/RunningWindow.h"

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

// Window is the type of a window's sum of distances.
template <typename Window>
NResult NormalizeWith(const RowImage& image, const RowImage& smoothed, NULong radius) {
  const NULong width = image.width;
  // The distances |L - I| of the rows in the window, since L's rows are
  // overwritten by the result before they leave it.
  RingColumnSums distances;
  N_CHECK(distances.Allocate(image.width, image.height, radius));
  const auto enter = [&](NULong row) {
    const NByte* pixels = image.Row(static_cast<NUInt>(row));
    const NByte* means = smoothed.Row(static_cast<NUInt>(row));
    NByte* distance = distances.Slot(row);
    for (NULong x = 0; x < width; ++x)
      distance[x] = static_cast<NByte>(std::abs(means[x] - pixels[x]));
    distances.Enter(row);
  };
  const auto leave = [&](NULong row) { distances.Leave(row); };
  const auto emit = [&](NULong y, nfeatures::Span rows) {
    const NByte* pixels = image.Row(static_cast<NUInt>(y));
    NByte* out = smoothed.Row(static_cast<NUInt>(y));
    const auto rowCount = static_cast<Window>(rows.Size());
    SlideAlongRow<Window>(
        distances.Sums(), width, radius, [&](NULong x, Window sum, nfeatures::Span columnSpan) {
          const auto spread =
              static_cast<NInt>(sum / (rowCount * static_cast<Window>(columnSpan.Size())));
          out[x] = Stretch(pixels[x], out[x], spread);
        });
  };
  StepWindowDown(image.height, radius, enter, leave, emit);
  return N_OK;
}

}  // namespace

NResult NfeNormalize(const RowImage& image, const RowImage& smoothed, NInt halfWidth) {
  N_CHECK(CheckSameSize(image, smoothed));
  N_CHECK(CheckWindow(halfWidth));
  const auto radius = static_cast<NULong>(halfWidth);
  return ByteWindowFits32Bits(radius, image.width, image.height)
             ? NormalizeWith<NUInt>(image, smoothed, radius)
             : NormalizeWith<NULong>(image, smoothed, radius);
}

}  // namespace nfe
