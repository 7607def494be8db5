// The percentage by which a ridge density is scaled for the ridge
// direction: ridges across the pixel grid's diagonals cross more pixels
// per ridge, so their edge share reads high.
#pragma once

#include "NDefs.h"

namespace nfe {

// Indexed by the direction (bits 0 .. 6 of an orientation byte); entry
// d + 64 equals entry d.
extern const NByte NfeDensityFactor[128];

}  // namespace nfe
