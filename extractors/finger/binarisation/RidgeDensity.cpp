/*
 * Replaces each pixel of a binary image by a density value drawn from two counts over a square
 * window: counted points and edge points. One template serves both entry points, its grid type
 * setting how many grid points a pixel spans per axis and how a grid row is filled. StepWindowDown
 * drives the pass, with rows entering and leaving both column sums together so that the two counts
 * cover the same points. Results overwrite the input, so pixel rows are first copied to a small
 * ring.
 */
#include "finger/binarisation/RidgeDensity.h"

#include <algorithm>

#include "finger/binarisation/DensityGrids.h"
#include "finger/binarisation/DensityRows.h"
#include "finger/rows/ImageChecks.h"
#include "finger/rows/RingColumnSums.h"
#include "finger/rows/RunningWindow.h"

namespace nfe {

namespace {

template <typename Grid>
NResult CountDensity(const RowImage& binary, const RowImage& orientations, NInt window) {
  N_CHECK(CheckSameSize(binary, orientations));
  N_CHECK(CheckWindow(window));
  const NULong height = binary.height;
  const NULong gridWidth = Grid::kScale * binary.width;
  const NULong gridHeight = Grid::kScale * height;
  const auto radius = static_cast<NULong>(window);
  RingColumnSums counted;
  RingColumnSums edges;
  RowRing originals;  // the binary rows around the grid row entering the window
  nfeatures::Scratch<NULong> countedSums;
  nfeatures::Scratch<NULong> edgeSums;
  N_CHECK(counted.Allocate(static_cast<NUInt>(gridWidth), static_cast<NUInt>(gridHeight), radius));
  N_CHECK(edges.Allocate(static_cast<NUInt>(gridWidth), static_cast<NUInt>(gridHeight), radius));
  N_CHECK(originals.Allocate(binary.width, 3));
  // Counts of up to 2^32 - 1 points are summed in 32 bits; only windows
  // that may count more need the 64-bit sums of a row.
  const NULong mostCounted = std::min(2 * radius + 1, gridWidth) * std::min(2 * radius + 1, gridHeight);
  // A window covering 65536 by 65536 grid points could count 2^32, one more than 32 bits hold, so
  // it takes the 64-bit path.
  const bool wideCounts = mostCounted > 0xFFFFFFFF;
  if (wideCounts) {
    N_CHECK(nfeatures::AllocateScratch(gridWidth, countedSums));
    N_CHECK(nfeatures::AllocateScratch(gridWidth, edgeSums));
  }

  // Grid rows enter in order and only pixel rows above the window's top
  // are overwritten, so the pixel row below an entering row is intact.
  NULong kept = 0;
  const auto enter = [&](NULong row) {
    const NULong pixelRow = row / Grid::kScale;
    // Copies up to the row below the entering one, stopping at the last image row. At a scale of
    // 2, grid row 5 lies in pixel row 2 and needs rows up to 3 copied.
    for (; kept <= std::min(pixelRow + 1, height - 1); ++kept) {
      originals.Keep(kept, binary.Row(static_cast<NUInt>(kept)));
    }
    Grid::FillRow(binary, originals, orientations.Row(static_cast<NUInt>(pixelRow)), row, counted.Slot(row),
                  edges.Slot(row));
    counted.Enter(row);
    edges.Enter(row);
  };
  const auto leave = [&](NULong row) {
    counted.Leave(row);
    edges.Leave(row);
  };
  const auto emit = [&](NULong y, nfeatures::Span) {
    // Grid rows between pixel rows still move the window but have no output row of their own.
    if (y % Grid::kScale != 0) return;
    const NByte* orientation = orientations.Row(static_cast<NUInt>(y / Grid::kScale));
    NByte* out = binary.Row(static_cast<NUInt>(y / Grid::kScale));
    if (!wideCounts) {
      DensityRow({counted.WindowSums(), edges.WindowSums(), Grid::kScale, mostCounted}, orientation, out,
                 binary.width);
      return;
    }
    SlideAlongRow<NULong>(counted.Sums(), gridWidth, radius,
                          [&](NULong x, NULong sum, nfeatures::Span) { countedSums[x] = sum; });
    SlideAlongRow<NULong>(edges.Sums(), gridWidth, radius,
                          [&](NULong x, NULong sum, nfeatures::Span) { edgeSums[x] = sum; });
    // Sums exist for every grid column, but only those at multiples of the scale belong to a
    // pixel.
    for (NULong x = 0; x < binary.width; ++x) {
      out[x] = DensityOf(countedSums[x * Grid::kScale], edgeSums[x * Grid::kScale], orientation[x]);
    }
  };
  StepWindowDown(gridHeight, radius, enter, leave, emit);
  return N_OK;
}

}  // namespace

NResult NfeRidgeDensity(const RowImage& binary, const RowImage& orientations, NInt window) {
  return CountDensity<PixelGrid>(binary, orientations, window);
}

NResult NfeLightRidgeDensity(const RowImage& binary, const RowImage& orientations, NInt window) {
  return CountDensity<HalfPixelGrid>(binary, orientations, window);
}

}  // namespace nfe
