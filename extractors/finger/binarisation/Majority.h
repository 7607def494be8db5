// Majority smoothing of a binary image (0 ridge, 255 background): lone
// pixels take the colour of most of their neighbourhood.
#pragma once

#include "finger/common/RowImage.h"

namespace nfe {

// In place: the border becomes background; every other pixel becomes
// background when at least 5 of its 3 x 3 neighbourhood are.
NResult NfeMajority3(const RowImage& binary);

}  // namespace nfe
