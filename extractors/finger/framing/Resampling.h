// Resampling of the cropped box into a processing image: exact ratios of 1,
// 1/2, 1/4 and 2 have their own kernels, any other ratio is bilinear.
#pragma once

#include "finger/framing/FrameBox.h"
#include "finger/rows/RowImage.h"

namespace nfe {

// Fills destination from the box of source (inside the source image). -10
// for an empty box or destination; -4 when the bilinear tables cannot be
// allocated.
NResult NfeResample(SourcePixels source, FrameBox box, const RowImage& destination);

}  // namespace nfe
