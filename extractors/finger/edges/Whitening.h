// Background whitening: the returned image shows only the usable print.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

// Sets to 255 every pixel of image whose orientation byte has bit 7 (outside
// the usable area). -11 with no message when either row array is missing.
NResult NfeWhitenBackground(const RowImage& image, const RowImage& orientations);

}  // namespace nfe
