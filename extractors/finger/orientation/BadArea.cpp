/*
 * Decides for each pixel whether its orientation can be used. A window of per-column counts moves
 * down the coherence image; at each row the counts are compared with a fixed majority, and a row
 * of marks around the singular points overrides a failed comparison. Orientations are changed in
 * place, while coherences are only read, so rows still in the window stay valid.
 */
#include "finger/orientation/BadArea.h"

#include <algorithm>
#include <cmath>

#include "common/ScratchBlock.h"
#include "finger/rows/ImageChecks.h"
#include "finger/rows/RingColumnSums.h"
#include "finger/rows/RunningWindow.h"

namespace nfe {

namespace {

// The largest d >= 0 with d^2 <= v, for v >= 0.
NLong FloorRoot(NLong v) {
  // The double root can be off by one for large v, because the conversion and the root both round;
  // the two loops settle the exact integer.
  auto d = static_cast<NLong>(std::sqrt(static_cast<double>(v)));
  while (d * d > v) --d;
  while ((d + 1) * (d + 1) <= v) ++d;
  return d;
}

// Marks the pixels of row y strictly within the radius of each point.
template <typename Point>
void MarkWithin(const NList<Point>& points, NLong radiusSquared, NLong y, NLong width, NByte* near) {
  for (NInt i = 0; i < points.Count; ++i) {
    const NLong dy = NLong{points.Items[i].Y} - y;
    const NLong room = radiusSquared - dy * dy;  // dx^2 < room
    if (room <= 0) continue;
    // The bound on dx is strict, hence room - 1. With radius 5 and dy 3, room is 16 and the root
    // of 15 gives a reach of 3; dx = 4 would lie exactly on the circle and stays out.
    const NLong reach = FloorRoot(room - 1);
    const NLong first = std::max<NLong>(NLong{points.Items[i].X} - reach, 0);
    const NLong last = std::min<NLong>(NLong{points.Items[i].X} + reach, width - 1);
    // The span is empty when the circle lies wholly left or right of the image.
    if (first <= last) std::fill(near + first, near + last + 1, NByte{1});
  }
}

}  // namespace

void NfeMarkNearSingularPoints(NInt radius, const NFRecord& record, NInt y, NUInt width, NByte* near) {
  const NLong radiusSquared = NLong{radius} * radius;
  // The row is cleared once, and the three lists then only set marks, so overlapping circles do no
  // harm. A radius of 0 marks nothing.
  std::fill_n(near, width, NByte{0});
  MarkWithin(record.Cores, radiusSquared, y, width, near);
  MarkWithin(record.Deltas, radiusSquared, y, width, near);
  MarkWithin(record.DoubleCores, radiusSquared, y, width, near);
}

NResult NfeBadAreaMask(const RowImage& orientations, const RowImage& coherences,
                       const NFRecord& record, const BadAreaSettings& settings,
                       NByte* meanCoherence) {
  N_CHECK_NOT_NULL(meanCoherence);
  N_CHECK(CheckSameSize(orientations, coherences));
  N_CHECK(CheckWindow(settings.window));
  const auto radius = static_cast<NULong>(settings.window);
  const NULong width = coherences.width;
  // Counts of at most 65535 rows, and windows of at most 65535^2 pixels.
  ColumnSums counts;
  nfeatures::Scratch<NByte> near;
  N_CHECK(counts.Allocate(coherences.width, coherences.height, radius));
  N_CHECK(nfeatures::AllocateScratch(width, near));

  // Usable when the coherent pixels are more than half the full window.
  const NULong side = 2 * radius + 1;
  // side is odd, so the halved square is cut and the comparison must be strict: radius 1 gives 9 /
  // 2 = 4, and 5 coherent pixels are needed. A corner pixel then has only 4 pixels in its window
  // and stays usable only near a singular point.
  const NULong needed = side * side / 2;
  const NByte threshold = settings.minCoherence;
  // A row must leave with the same threshold it entered with, or the column counts would drift.
  const auto enter = [&](NULong row) {
    counts.ExchangeCountsAbove(coherences.Row(static_cast<NUInt>(row)), nullptr, threshold);
  };
  const auto leave = [&](NULong row) {
    counts.ExchangeCountsAbove(nullptr, coherences.Row(static_cast<NUInt>(row)), threshold);
  };
  NLong usableSum = 0;
  NLong usableCount = 0;
  const auto emit = [&](NULong y, nfeatures::Span) {
    const NByte* coherence = coherences.Row(static_cast<NUInt>(y));
    NByte* orientation = orientations.Row(static_cast<NUInt>(y));
    NfeMarkNearSingularPoints(settings.singularPointDistance, record, static_cast<NInt>(y), coherences.width,
                              near.get());
    const NUInt* windows = counts.WindowSums();
    for (NULong x = 0; x < width; ++x) {
      // Pixels kept only for their nearness to a singular point also enter the mean, however low
      // their coherence.
      if (windows[x] > needed || near[x] != 0) {
        usableSum += coherence[x];
        ++usableCount;
      } else {
        // Only bit 7 is set; the orientation in the lower bits survives.
        orientation[x] |= 0x80;
      }
    }
  };
  StepWindowDown(coherences.height, radius, enter, leave, emit);
  *meanCoherence = static_cast<NByte>(usableCount == 0 ? 0 : usableSum / usableCount);
  return N_OK;
}

}  // namespace nfe
