// Box means of a fingerprint image over square windows cut at the border:
// the mean is the sum of the pixels inside the image divided by their
// number, truncated.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

// The 3 x 3 mean of source written into target (same size).
NResult NfeBoxMean3(const RowImage& source, const RowImage& target);

// The 3 x 3 mean of image, in place.
NResult NfeBoxMean3InPlace(const RowImage& image);

// The (2 halfWidth + 1)-square mean of image, in place.
NResult NfeBoxMean(const RowImage& image, NInt halfWidth);

}  // namespace nfe
