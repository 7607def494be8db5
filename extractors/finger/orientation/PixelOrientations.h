// The pixel orientation field: for every pixel, the ridge orientation and
// coherence of the gradient tensor averaged over the square window around
// it.
#pragma once

#include "finger/orientation/TensorOrientation.h"
#include "finger/rows/RowImage.h"

namespace nfe {

// Reads image and writes orientations 0 .. 127 into orientations and the
// coherence into coherences (all of one size; coherences may be image
// itself, and row y of both outputs is written only once image row y is no
// longer read), or the orientations alone when coherences has no rows. halfWidth is OrientsWindow: the window is 2 halfWidth + 1
// pixels a side, pixels outside the image count as zero and the divisor is
// always the full window.
NResult NfePixelOrientations(const RowImage& image, const RowImage& orientations, const RowImage& coherences,
                             NInt halfWidth, const OrientationSettings& settings);

// The same with the coherence written over image.
NResult NfePixelOrientations(const RowImage& image, const RowImage& orientations, NInt halfWidth,
                             const OrientationSettings& settings);

}  // namespace nfe
