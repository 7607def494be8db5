// Thinning of the binary ridge image (0 ridge, 255 background) to a
// one-pixel-wide skeleton, and the light pipeline's clean-up of the
// corners that its coarser image leaves.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

// In place, at most maxIterations iterations of two sub-passes (the
// thinning table, then the same table half a turn round); stops after an
// iteration without deletion. The outer rows and columns are left alone.
NResult NfeThin(const RowImage& image, NInt maxIterations);

// In place, one pass: a ridge pixel with more than three ridge neighbours
// that only touches a diagonal neighbour across a corner loses the corner
// when the table allows it and the diagonal does not end there.
NResult NfeLightCleanup(const RowImage& image);

}  // namespace nfe
