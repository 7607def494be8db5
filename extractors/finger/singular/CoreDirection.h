// Measures on the pixel orientation image around a singular point: how much
// the orientation varies in a window, and the direction in which a core
// opens.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

// The sum over the (2 radius + 1)-square window around (x, y) of the
// orientation distance to the centre's. The caller keeps the window inside
// the image.
NInt NfeOrientationVariation(const RowImage& orientations, NInt x, NInt y, NInt radius);

// The direction byte (256 units a turn, 64 straight down) of the circle
// point around (x, y) at the given radius whose digital line to the centre
// runs most nearly along its own direction; -1 when the circle holds no
// point (radius 0). Pixels of the lines outside the image are skipped.
NInt NfeCoreDirection(const RowImage& orientations, NInt x, NInt y, NInt radius);

}  // namespace nfe
