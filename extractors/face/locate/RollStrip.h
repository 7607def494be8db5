// The strip of candidate rotations that roll refinement compares: one
// upright patch of the face region per whole degree of turn within 20
// degrees of the current roll, side by side, so that one integral image
// serves the classifier on all of them.
#pragma once

#include "NDefs.h"
#include "common/GrayRaster.h"

namespace nle {

// Degrees either way of the current roll.
inline constexpr NInt kRollSearchRange = 20;
inline constexpr NUInt kRollCandidateCount = 2 * kRollSearchRange + 1;
inline constexpr NUInt kRollPatchSize = 73;
inline constexpr NUInt kRollStripWidth = kRollCandidateCount * kRollPatchSize;

// The turn, relative to the current roll, that patch k undoes.
inline NInt RollCorrectionOf(NUInt k) { return static_cast<NInt>(k) - kRollSearchRange; }

// Patch k of the strip, as a raster of its own.
inline nfeatures::GrayRaster PatchOf(const nfeatures::GrayRaster& strip, NUInt k) {
  return {kRollPatchSize, kRollPatchSize, strip.stride, strip.pixels + k * kRollPatchSize};
}

}  // namespace nle
