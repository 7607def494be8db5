// The blank-margin crop: lines at the image's sides whose grey levels barely
// vary hold no print, so they are dropped before any window is chosen.
#pragma once

#include "finger/framing/FrameBox.h"

namespace nfe {

// The box left after dropping, side by side and pass after pass until a pass
// drops nothing, every outer column and row whose integer variance is at most
// maxVariance. A uniform image crops to an empty box (width and height 0).
FrameBox NfeCropMargins(NInt width, NInt height, SourcePixels source, NInt maxVariance);

// Integer variance of n values from their sum and sum of squares: the mean
// is rounded to an integer first, as the crop defines it; 0 for n = 0.
NLong NfeLineVariance(NULong sum, NULong sumOfSquares, NULong n);

}  // namespace nfe
