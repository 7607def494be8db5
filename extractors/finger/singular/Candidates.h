// Singular-point candidates on the block orientation field: blocks around
// which the ridge orientation turns by a half or a full turn.
#pragma once

#include "finger/rows/RowImage.h"
#include "finger/singular/BlockedFeatures.h"

namespace nfe {

// Empties pBlockedFeatures->SingularPoints and appends, in scan order, every
// block whose inner ring of 8 and outer ring of 12 blocks (all usable) turn
// alike. blocks is the block orientation field, bit 7 marking bad blocks.
NResult NfeFindSingularCandidates(const RowImage& blocks, NfeBlockedFeatures* pBlockedFeatures);

}  // namespace nfe
