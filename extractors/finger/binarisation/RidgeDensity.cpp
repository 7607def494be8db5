#include "finger/binarisation/RidgeDensity.h"

#include <algorithm>

#include "finger/binarisation/DensityFactor.h"
#include "finger/binarisation/EdgeTest.h"
#include "finger/common/ImageChecks.h"
#include "finger/common/RingColumnSums.h"
#include "finger/common/RowRing.h"
#include "finger/common/RunningWindow.h"

namespace nfe {

NResult NfeRidgeDensity(const RowImage& binary, const RowImage& orientations, NInt window) {
  N_CHECK(CheckSameSize(binary, orientations));
  N_CHECK(CheckWindow(window));
  const NULong width = binary.width;
  const NULong height = binary.height;
  const auto radius = static_cast<NULong>(window);
  RingColumnSums counted;
  RingColumnSums edges;
  RowRing originals;  // the binary rows around the row entering the window
  nle::Scratch<NULong> countedSums;
  nle::Scratch<NULong> edgeSums;
  N_CHECK(counted.Allocate(binary.width, binary.height, radius));
  N_CHECK(edges.Allocate(binary.width, binary.height, radius));
  N_CHECK(originals.Allocate(binary.width, 3));
  N_CHECK(nle::AllocateScratch(width, countedSums));
  N_CHECK(nle::AllocateScratch(width, edgeSums));

  // Rows enter in order and only rows above the window's top are
  // overwritten, so row + 1 is still intact when row enters.
  NULong kept = 0;
  const auto enter = [&](NULong row) {
    for (; kept <= std::min(row + 1, height - 1); ++kept) originals.Keep(kept, binary.Row(static_cast<NUInt>(kept)));
    const NByte* orientation = orientations.Row(static_cast<NUInt>(row));
    NByte* countedRow = counted.Slot(row);
    NByte* edgeRow = edges.Slot(row);
    for (NULong x = 0; x < width; ++x) {
      const bool isCounted = IsCountedPixel(binary, row, x, orientation[x]);
      countedRow[x] = isCounted ? 1 : 0;
      edgeRow[x] = isCounted && IsEdgeSum(Sum3x3(originals.Row(row - 1), originals.Row(row),
                                                 originals.Row(row + 1), x))
                       ? 1
                       : 0;
    }
    counted.Enter(row);
    edges.Enter(row);
  };
  const auto leave = [&](NULong row) {
    counted.Leave(row);
    edges.Leave(row);
  };
  const auto emit = [&](NULong y, nle::Span) {
    SlideAlongRow<NULong>(counted.Sums(), width, radius,
                          [&](NULong x, NULong sum, nle::Span) { countedSums[x] = sum; });
    SlideAlongRow<NULong>(edges.Sums(), width, radius,
                          [&](NULong x, NULong sum, nle::Span) { edgeSums[x] = sum; });
    const NByte* orientation = orientations.Row(static_cast<NUInt>(y));
    NByte* out = binary.Row(static_cast<NUInt>(y));
    for (NULong x = 0; x < width; ++x) {
      const NULong n = countedSums[x];
      out[x] = n == 0 ? 0
                      : static_cast<NByte>(edgeSums[x] * 255 / n * NfeDensityFactor[orientation[x] & 127] / 100);
    }
  };
  StepWindowDown(height, radius, enter, leave, emit);
  return N_OK;
}

}  // namespace nfe
