#include "finger/orientation/PixelOrientations.h"

#include <algorithm>
#include <cstdint>

#include "common/ScratchBlock.h"
#include "finger/arithmetic/ExactDivider.h"
#include "finger/orientation/Gradients.h"
#include "finger/rows/ImageChecks.h"
#include "finger/rows/RowRing.h"
#include "finger/rows/RunningWindow.h"

namespace nfe {

namespace {

// Adds (Leaving false) or removes the tensor of gradient row y to the
// column sums, reading the source rows y - 1 .. y + 1 from the ring. Rows
// on the image border have no gradient.
template <bool Leaving>
void AccumulateRow(const RowRing& source, NULong y, NULong width, NULong height, Tensor* columns) {
  if (y == 0 || y + 1 >= height || width < 3) return;
  const NByte* above = source.Row(y - 1);
  const NByte* row = source.Row(y);
  const NByte* below = source.Row(y + 1);
  for (NULong x = 1; x + 1 < width; ++x) {
    const Gradient g = GradientAt(above, row, below, static_cast<NUInt>(x));
    const Tensor term{NLong{g.gx} * g.gx, NLong{g.gy} * g.gy, NLong{g.gx} * g.gy};
    if constexpr (Leaving) {
      columns[x] -= term;
    } else {
      columns[x] += term;
    }
  }
}

}  // namespace

NResult NfePixelOrientations(const RowImage& image, const RowImage& orientations, NInt halfWidth,
                             const OrientationSettings& settings) {
  N_CHECK(CheckSameSize(image, orientations));
  N_CHECK(CheckWindow(halfWidth));
  const auto radius = static_cast<NULong>(halfWidth);
  const NULong width = image.width;
  const NULong height = image.height;
  nfeatures::Scratch<Tensor> columns;
  N_CHECK(nfeatures::AllocateScratch(width, columns, true));
  // Gradient row y leaves the window after image row y - 1 was overwritten,
  // so the source rows y - radius - 2 .. y + radius + 1 are kept as copies
  // (the oldest slot is refilled only after the row leaving has used it).
  RowRing source;
  N_CHECK(source.Allocate(image.width, std::min<NULong>(2 * radius + 3, height)));
  NULong rowsKept = 0;
  const auto keepThrough = [&](NULong last) {
    for (; rowsKept <= last && rowsKept < height; ++rowsKept)
      source.Keep(rowsKept, image.Row(static_cast<NUInt>(rowsKept)));
  };

  const NLong area = static_cast<NLong>((2 * radius + 1) * (2 * radius + 1));
  // Window sums of up to 1530^2 per pixel fit 31 bits for windows up to
  // 29 x 29, where the exact reciprocal serves.
  const bool narrow = NLong{1530 * 1530 + 1} * area <= INT32_MAX;
  const ExactDivider divider(narrow ? static_cast<NUInt>(area) : 1);
  const auto mean = [&](NLong sum) {
    return narrow ? NLong{divider.DivideTruncating(static_cast<NInt>(sum + area / 2))}
                  : (sum + area / 2) / area;
  };
  Tensor* sums = columns.get();
  const FingerLookups& lookups = NfeFingerLookups();
  const auto enter = [&](NULong row) {
    keepThrough(row + 1);
    AccumulateRow<false>(source, row, width, height, sums);
  };
  const auto leave = [&](NULong row) { AccumulateRow<true>(source, row, width, height, sums); };
  const auto emit = [&](NULong y, nfeatures::Span) {
    NByte* coherence = image.Row(static_cast<NUInt>(y));
    NByte* orientation = orientations.Row(static_cast<NUInt>(y));
    SlideAlongRow<Tensor>(sums, width, radius, [&](NULong x, const Tensor& sum, nfeatures::Span) {
      const LocalOrientation local =
          OrientationOf({mean(sum.xx), mean(sum.yy), mean(sum.xy)}, settings, lookups);
      orientation[x] = local.orientation;
      coherence[x] = local.coherence;
    });
  };
  StepWindowDown(height, radius, enter, leave, emit);
  return N_OK;
}

}  // namespace nfe
