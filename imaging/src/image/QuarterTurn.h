// Turning the pixels of one plane by a quarter turn.
#pragma once

#include "NDefs.h"

namespace nraster {

struct PlaneView {
  NByte* pixels;
  NUInt stride;
  NUInt width;
  NUInt height;
};

// Writes into destination (width = source height, height = source width) the
// source turned a quarter clockwise: source pixel (x, y) lands in column
// source height - 1 - y of row x. The mirrors, applied after the turn, are
// folded into the same pass.
void TurnQuarterClockwise(const PlaneView& source, const PlaneView& destination, NUInt bitsPerPixel,
                          bool mirrorHorizontally, bool mirrorVertically);

}  // namespace nraster
