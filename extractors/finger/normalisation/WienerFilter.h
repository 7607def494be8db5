// The Wiener-type denoising run before normalisation when WienerFirst is
// set, and the local standard deviation it is built on.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

// S = floor(sqrt(mean of the squares of the 3 x 3 neighbourhood of I minus
// the square of M)), M being I's 3 x 3 mean; 0 on the border rows and
// columns, where the neighbourhood is incomplete.
NResult NfeLocalDeviation(const RowImage& image, const RowImage& mean, const RowImage& deviation);

// Pulls every pixel towards its 3 x 3 mean in proportion to how little its
// deviation rises above the image's noise level. meanWork and
// deviationWork are work images of image's size.
NResult NfeWienerFilter(const RowImage& image, const RowImage& meanWork,
                        const RowImage& deviationWork);

}  // namespace nfe
