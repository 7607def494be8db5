// The light pipeline's weighted 3 x 3 smoothing.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

// Interior pixels: (5 x diagonal + 7 x side neighbours + 72 x pixel) / 120;
// edge and corner pixels weight the pixel 4 and its neighbours inside the
// image 1. Both images are at least 2 x 2.
NResult NfeLightSmooth(const RowImage& source, const RowImage& target);

}  // namespace nfe
