// The returned image: the processed image (binary or skeleton) scaled back
// over the crop box of the caller's image, white everywhere else.
#pragma once

#include "finger/framing/FrameBox.h"
#include "finger/rows/RowImage.h"

namespace nfe {

// Writes the width x height output (rows stride bytes apart): 255 outside
// placed, and inside it the processed pixel whose row and column are the
// placed pixel's scaled down by floor. -10 when the box leaves the output or
// either image is empty.
NResult NfeFrameReturnedImage(const RowImage& processed, FrameBox placed, NInt width, NInt height,
                              NSizeType stride, NByte* pixels);

}  // namespace nfe
