// Local contrast normalisation of a roll candidate: every pixel of the
// patch's inner square measured against the mean and spread of its 5 x 5
// neighbourhood, so that lighting that falls from one side does not count
// as asymmetry.
#pragma once

#include "NDefs.h"
#include "common/GrayRaster.h"

namespace nle {

// The inner square of a roll patch: 49 x 49 pixels from (12, 12).
inline constexpr NUInt kInnerSquareStart = 12;
inline constexpr NUInt kInnerSquareSize = 49;

// Replaces the inner square of patch (at least 61 x 61 pixels) by its
// normalisation, computed from a copy of the square's original pixels.
void NormaliseInnerContrast(const nfeatures::GrayRaster& patch);

}  // namespace nle
