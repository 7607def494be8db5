// Binarisation against local means: a pixel becomes background (255) when
// it is at least the clipped mean of its window, ridge (0) otherwise.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

// In place, over the (2 window + 1)-square window.
NResult NfeBinarize(const RowImage& image, NInt window);

// Into target: background when the pixel is at least the halved sum of
// its means over the windows of half-widths window1 and window3.
NResult NfeBinarizeTwoWindows(const RowImage& source, const RowImage& target, NInt window1, NInt window3);

// In place, the window chosen by the pixel's ridge density G: window1 when
// G >= threshold1, window2 when threshold2 <= G < threshold1, window3
// below threshold2, so dense ridges are judged on the smallest window.
NResult NfeBinarizeByDensity(const RowImage& image, const RowImage& density, NInt threshold1,
                             NInt threshold2, NInt window1, NInt window2, NInt window3);

}  // namespace nfe
