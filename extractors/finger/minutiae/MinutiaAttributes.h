// The optional attributes of a detected minutia, each measured over a
// window clipped to the image.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

// The mean of the quality (coherence) image over the (2 window + 1) square
// scaled to 1 .. 100: 0 is kept for "not computed".
NByte NfeMinutiaQuality(const RowImage& quality, NInt x, NInt y, NInt window);

// How far the orientations in the window turn away from the one at (x, y):
// 0 for parallel ridges, 255 where every orientation is at right angles.
NByte NfeMinutiaCurvature(const RowImage& orientations, NInt x, NInt y, NInt window);

}  // namespace nfe
