// The record's G byte: the share of edge pixels of the final binary image
// among the usable pixels off the border, scaled to 0 .. 255.
#pragma once

#include "finger/common/RowImage.h"

namespace nfe {

NResult NfeEdgeShare(const RowImage& binary, const RowImage& orientations, NByte* g);

}  // namespace nfe
