// The ridge-density (G) image: around every pixel, the share of counted
// points that are edge points of the binary image, scaled to 0 .. 255 and
// by the density factor of the pixel's direction.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

// Turns binary into the G image in place, over the (2 window + 1)-square
// window of pixels; orientations is the orientation image (same size).
NResult NfeRidgeDensity(const RowImage& binary, const RowImage& orientations, NInt window);

// The same counted on the half-pixel grid, the window (2 window + 1)
// grid points a side around each pixel's even grid point.
NResult NfeLightRidgeDensity(const RowImage& binary, const RowImage& orientations, NInt window);

}  // namespace nfe
