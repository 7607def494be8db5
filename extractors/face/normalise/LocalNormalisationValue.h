// The local normalisation of one pixel from the sums over its window.
#pragma once

#include "common/BoxWindows.h"

namespace nle {

// 128 for a flat window (a variance that rounds to zero or below);
// otherwise trunc(sqrt(128 / deviation) x (pixel - mean)) + 128, clamped to
// 0..255.
NByte LocalNormalisationValue(NByte pixel, const nfeatures::WindowSums& sums);

}  // namespace nle
