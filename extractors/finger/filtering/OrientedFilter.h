// Oriented filtering: the grey-level image smoothed along the local ridge
// direction only, so the profile across the ridges keeps its contrast.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

enum class KernelSetKind {
  kLong,   // the full pipeline's 11-sample line
  kShort,  // the light pipeline's 5-sample line
};

// One pass: every pixel, usable or not, filtered along its orientation
// byte & 127; orientations has the image's size.
NResult NfeOrientedFilter(const RowImage& orientations, const RowImage& image, KernelSetKind kind);

// Passes with the orientation re-estimated from the image before each as
// the pixel orientation field does (window 2 window + 1, the older
// quantisation when useOldOrients), iterations times.
NResult NfeIteratedOrientedFilter(const RowImage& image, NInt window, NInt iterations, bool useOldOrients,
                                  KernelSetKind kind);

}  // namespace nfe
