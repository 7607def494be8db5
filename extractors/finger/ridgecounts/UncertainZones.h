// The work image of ridge counting: a copy of the skeleton in which, unless
// every pair is counted (PWA), the squares round minutiae, junctions and
// the unusable area hold 100, so that a count whose segment passes there
// is given up instead of guessed.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

inline constexpr NByte kUncertain = 100;

// work has the skeleton's size; window is the half-width of the squares.
NResult NfeBuildRidgeCountImage(const RowImage& skeleton, const RowImage& orientations, const RowImage& work,
                                bool allPairs, NInt window);

// Copies the skeleton over the clipped square round (x, y), or sets it to
// 100 again.
void CopySquare(const RowImage& skeleton, const RowImage& work, NInt x, NInt y, NInt window);
void MarkSquare(const RowImage& work, NInt x, NInt y, NInt window);

}  // namespace nfe
