// Lines elimination: two ridge endings that face each other across a short
// clear gap are joined by a drawn line, so that a broken ridge gives no
// false endings.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

struct LinesSettings {
  NInt traceLength;
  NInt minLength;
  bool traceCorrectLength;
  bool oldDirCompute;
  // Half-width of the square searched for a facing ending.
  NInt window;
  // How far from straight on both directions may be, as the least circular
  // difference to the opposite direction.
  NInt dirDiff;
};

// Whether the digital line from (x0, y0) towards (x1, y1) crosses no ridge
// pixel besides its start; equal points are not clear.
bool NfeLineIsClear(const RowImage& skeleton, NInt x0, NInt y0, NInt x1, NInt y1);

// On the skeleton in place; orientations mark the unusable area (bit 7).
NResult NfeEliminateLines(const RowImage& skeleton, const RowImage& orientations, const LinesSettings& settings);

}  // namespace nfe
