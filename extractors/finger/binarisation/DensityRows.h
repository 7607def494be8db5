// The row kernels of the ridge density: the counted and edge flags of a row
// of pixels or of the half-pixel grid, and the density of each pixel from the window counts around
// it. The SSE2 kernels give the same bytes as their scalar twins.
#pragma once

#include "NDefs.h"
#include "finger/binarisation/DensityFactor.h"
#include "finger/binarisation/EdgeTest.h"

namespace nfe {

// The share of edge points among the counted points, scaled to 0 .. 255
// and by the density factor of the direction; 0 when nothing is counted.
inline NByte DensityOf(NULong counted, NULong edges, NByte orientation) {
  return counted == 0 ? 0 : static_cast<NByte>(edges * 255 / counted * NfeDensityFactor[orientation & 127] / 100);
}

// The flags (0 or 1) of pixel row y of a binary image (rows above, row and
// below it; above and below are read only when y is not a border row):
// counted off the border and inside the usable area, edge where counted
// and the 3 x 3 neighbourhood is neither all ridge nor all background.
struct EdgeFlagRows {
  const NByte* above;
  const NByte* row;
  const NByte* below;
  const NByte* orientations;
  bool borderRow;
};

inline void EdgeFlagsAt(const EdgeFlagRows& rows, NULong x, NULong width, NByte* counted, NByte* edges) {
  const bool isCounted = !rows.borderRow && x >= 1 && x + 1 < width && (rows.orientations[x] & 0x80) == 0;
  counted[x] = isCounted ? 1 : 0;
  edges[x] = isCounted && IsEdgeSum(Sum3x3(rows.above, rows.row, rows.below, x)) ? 1 : 0;
}

void EdgeFlagsRowScalar(const EdgeFlagRows& rows, NULong width, NByte* counted, NByte* edges);
void EdgeFlagsRowSse2(const EdgeFlagRows& rows, NULong width, NByte* counted, NByte* edges);

// The flags of a row of the half-pixel grid that is off the grid's border:
// point k belongs to pixel c = k / 2 of the pixel row own and leans on the
// pixel row other and on the column towards its side (c + 1 for odd k,
// c - 1 for even k), with weights 4 for the pixel, 2 for each lean and 1
// for both; counted where pixel c is inside the usable area.
struct HalfPixelRows {
  const NByte* own;
  const NByte* other;
  const NByte* orientations;
};

inline void HalfPixelFlagsAt(const HalfPixelRows& rows, NULong k, NByte* counted, NByte* edges) {
  const NULong c = k / 2;
  const NULong side = k % 2 == 1 ? c + 1 : c - 1;
  const bool isCounted = (rows.orientations[c] & 0x80) == 0;
  const NUInt sample = 4 * NUInt{rows.own[c]} + 2 * NUInt{rows.own[side]} + 2 * NUInt{rows.other[c]} + rows.other[side];
  counted[k] = isCounted ? 1 : 0;
  edges[k] = isCounted && IsEdgeSum(sample) ? 1 : 0;
}

// The points 1 .. 2 width - 2 of the grid row (width >= 1 pixels).
void HalfPixelFlagsRowScalar(const HalfPixelRows& rows, NULong width, NByte* counted, NByte* edges);
void HalfPixelFlagsRowSse2(const HalfPixelRows& rows, NULong width, NByte* counted, NByte* edges);

// out[x] = DensityOf(counted[scale x], edges[scale x], orientations[x]) for
// the window counts of the points of one grid row (scale 1 or 2), each at
// most mostCounted.
struct DensityCounts {
  const NUInt* counted;
  const NUInt* edges;
  NULong scale;
  NULong mostCounted;
};

void DensityRowScalar(const DensityCounts& counts, const NByte* orientations, NByte* out, NULong width);
void DensityRowSse2(const DensityCounts& counts, const NByte* orientations, NByte* out, NULong width);

// The kernels for this machine.
inline void EdgeFlagsRow(const EdgeFlagRows& rows, NULong width, NByte* counted, NByte* edges) {
#if defined(__SSE2__)
  EdgeFlagsRowSse2(rows, width, counted, edges);
#else
  EdgeFlagsRowScalar(rows, width, counted, edges);
#endif
}

inline void HalfPixelFlagsRow(const HalfPixelRows& rows, NULong width, NByte* counted, NByte* edges) {
#if defined(__SSE2__)
  HalfPixelFlagsRowSse2(rows, width, counted, edges);
#else
  HalfPixelFlagsRowScalar(rows, width, counted, edges);
#endif
}

inline void DensityRow(const DensityCounts& counts, const NByte* orientations, NByte* out, NULong width) {
#if defined(__SSE2__)
  DensityRowSse2(counts, orientations, out, width);
#else
  DensityRowScalar(counts, orientations, out, width);
#endif
}

}  // namespace nfe
