// Majority smoothing of a binary image (0 ridge, 255 background): lone
// pixels take the colour of most of their neighbourhood.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

// In place: the border becomes background; every other pixel becomes
// background when at least 5 of its 3 x 3 neighbourhood are.
NResult NfeMajority3(const RowImage& binary);

// From source into target (another image of the same size, at least 2 x 2):
// a weighted vote in which the pixel counts four times, its side
// neighbours once and its diagonal neighbours a quarter; border pixels
// vote over the neighbours they have, doubled to the same scale.
NResult NfeLightMajority(const RowImage& source, const RowImage& target);

}  // namespace nfe
