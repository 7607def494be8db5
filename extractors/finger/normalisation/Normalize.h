// Local contrast normalisation: every pixel is stretched over the range its
// smoothed value spans, plus or minus the mean distance between the image
// and its smoothed version around it.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

// smoothed is the image after NfeBoxMean with NormalizationSmoothingWindow;
// the result is written over it. halfWidth is NormalizationWindow.
NResult NfeNormalize(const RowImage& image, const RowImage& smoothed, NInt halfWidth);

}  // namespace nfe
