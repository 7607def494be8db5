// The record's G byte: the share of edge points of the final binary image
// among the counted points (usable, off the border), scaled to 0 .. 255;
// 0 when nothing is counted.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

// Over the pixels (full pipeline).
NResult NfeEdgeShare(const RowImage& binary, const RowImage& orientations, NByte* g);

// Over the half-pixel grid (light pipeline).
NResult NfeLightEdgeShare(const RowImage& binary, const RowImage& orientations, NByte* g);

}  // namespace nfe
