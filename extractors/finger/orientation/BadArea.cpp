#include "finger/orientation/BadArea.h"

#include "common/ScratchBlock.h"
#include "finger/rows/ImageChecks.h"
#include "finger/rows/RunningWindow.h"

namespace nfe {

namespace {

template <typename Point>
bool AnyWithin(const NList<Point>& points, NLong radiusSquared, NLong x, NLong y) {
  for (NInt i = 0; i < points.Count; ++i) {
    const NLong dx = NLong{points.Items[i].X} - x;
    const NLong dy = NLong{points.Items[i].Y} - y;
    if (dx * dx + dy * dy < radiusSquared) return true;
  }
  return false;
}

}  // namespace

bool NfeIsNearSingularPoint(NInt radius, const NFRecord& record, NInt x, NInt y) {
  const NLong radiusSquared = NLong{radius} * radius;
  return AnyWithin(record.Cores, radiusSquared, x, y) ||
         AnyWithin(record.Deltas, radiusSquared, x, y) ||
         AnyWithin(record.DoubleCores, radiusSquared, x, y);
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
  nfeatures::Scratch<NUInt> columns;
  N_CHECK(nfeatures::AllocateScratch(width, columns, true));

  // Usable when the coherent pixels are more than half the full window.
  const NULong side = 2 * radius + 1;
  const NULong needed = side * side / 2;
  NUInt* counts = columns.get();
  const NByte threshold = settings.minCoherence;
  const auto enter = [&](NULong row) {
    const NByte* coherence = coherences.Row(static_cast<NUInt>(row));
    for (NULong x = 0; x < width; ++x) counts[x] += coherence[x] > threshold ? 1 : 0;
  };
  const auto leave = [&](NULong row) {
    const NByte* coherence = coherences.Row(static_cast<NUInt>(row));
    for (NULong x = 0; x < width; ++x) counts[x] -= coherence[x] > threshold ? 1 : 0;
  };
  NLong usableSum = 0;
  NLong usableCount = 0;
  const auto emit = [&](NULong y, nfeatures::Span) {
    const NByte* coherence = coherences.Row(static_cast<NUInt>(y));
    NByte* orientation = orientations.Row(static_cast<NUInt>(y));
    SlideAlongRow<NUInt>(counts, width, radius, [&](NULong x, NUInt coherent, nfeatures::Span) {
      if (coherent > needed || NfeIsNearSingularPoint(settings.singularPointDistance, record,
                                                      static_cast<NInt>(x), static_cast<NInt>(y))) {
        usableSum += coherence[x];
        ++usableCount;
      } else {
        orientation[x] |= 0x80;
      }
    });
  };
  StepWindowDown(coherences.height, radius, enter, leave, emit);
  *meanCoherence = static_cast<NByte>(usableCount == 0 ? 0 : usableSum / usableCount);
  return N_OK;
}

}  // namespace nfe
