/*
 * Counts usable points and edge points over a whole binary image and reduces them to one byte. One
 * template serves both grids: the grid type sets the scale and fills a row of flags from a
 * three-row ring, and the flags are then summed.
 */
#include "finger/binarisation/EdgeShare.h"

#include <algorithm>

#include "finger/binarisation/DensityGrids.h"
#include "finger/rows/ImageChecks.h"

namespace nfe {

namespace {

template <typename Grid>
NResult CountEdgeShare(const RowImage& binary, const RowImage& orientations, NByte* g) {
  N_CHECK(CheckSameSize(binary, orientations));
  N_CHECK_NOT_NULL(g);
  const NULong gridWidth = Grid::kScale * binary.width;
  RowRing rows;
  nfeatures::Scratch<NByte> counted;
  nfeatures::Scratch<NByte> edges;
  N_CHECK(rows.Allocate(binary.width, 3));
  N_CHECK(nfeatures::AllocateScratch(gridWidth, counted));
  N_CHECK(nfeatures::AllocateScratch(gridWidth, edges));
  NULong kept = 0;
  NULong countedPoints = 0;
  // Flags mark an edge only where the point is counted, so the share stays within 255: 30 edges
  // among 200 points give 7650 / 200 = 38.
  NULong edgePoints = 0;
  for (NULong j = 0; j < Grid::kScale * binary.height; ++j) {
    const NULong pixelRow = j / Grid::kScale;
    // Row pixelRow + 1 must be in the ring before FillRow reads it; the minimum stops at the last
    // row.
    for (; kept <= std::min<NULong>(pixelRow + 1, binary.height - 1); ++kept) {
      rows.Keep(kept, binary.Row(static_cast<NUInt>(kept)));
    }
    Grid::FillRow(binary, rows, orientations.Row(static_cast<NUInt>(pixelRow)), j, counted.get(), edges.get());
    for (NULong x = 0; x < gridWidth; ++x) {
      countedPoints += counted[x];
      edgePoints += edges[x];
    }
  }
  *g = countedPoints == 0 ? 0 : static_cast<NByte>(edgePoints * 255 / countedPoints);
  return N_OK;
}

}  // namespace

NResult NfeEdgeShare(const RowImage& binary, const RowImage& orientations, NByte* g) {
  return CountEdgeShare<PixelGrid>(binary, orientations, g);
}

NResult NfeLightEdgeShare(const RowImage& binary, const RowImage& orientations, NByte* g) {
  return CountEdgeShare<HalfPixelGrid>(binary, orientations, g);
}

}  // namespace nfe
