// Which gallery records a probe record of a finger or palm template is
// compared with, by the positions the two records carry.
#pragma once

#include "NDefs.h"

namespace nmatch {

// Fingers: the same finger, or either position unknown (0).
bool FingerPositionsCompatible(NInt probePosition, NInt galleryPosition);

// Palms: the same area, overlapping areas, or either position the unknown
// palm (20). A position outside 20 to 36 is compatible with none, itself
// included: the records library refuses such records, so one that slips
// through is not compared.
bool PalmPositionsCompatible(NInt probePosition, NInt galleryPosition);

}  // namespace nmatch
