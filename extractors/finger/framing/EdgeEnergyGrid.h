// Edge energy of a print on a coarse grid: where the ridges are, grey levels
// change fast, so the window with the most energy holds the most print.
#pragma once

#include "finger/framing/FrameBox.h"

namespace nfe {

// The grid over a width x height region: (width - 10) / 2 columns by
// (height - 14) / 3 rows, each cell 2 pixels wide and 3 high. Either side
// may be zero or negative for a thin region.
struct EdgeGridSize {
  NInt columns;
  NInt rows;
};
EdgeGridSize NfeEdgeGridSize(NInt width, NInt height);

// Fills cells (columns x rows, row by row, cleared here) with the sampled
// absolute differences of a region of the given height whose grid is grid. The grid must have at least 3 columns
// and 3 rows; no sample reads outside the region.
void NfeCollectEdgeEnergy(NInt height, SourcePixels region, EdgeGridSize grid, NLong* cells);

}  // namespace nfe
