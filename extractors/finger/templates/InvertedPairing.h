// Pairing of a minutia set with its inverted partner (the set found on the
// valley skeleton): each keeps its own minutiae of the kept type and takes
// the other type from its partner, where that type is found more reliably
// as the opposite type on the other skeleton.
#pragma once

#include "finger/elimination/BadMinutiae.h"

namespace nfe {

// Exchanges the minutiae not of keptType between the two sets. Each set
// keeps, in order, its own minutiae of keptType followed by those it
// received; a kept minutia keeps its neighbour record with its ridge
// counts (slots naming a minutia that left become empty), a received one
// gets an empty record. On a list failure the sets keep what was appended
// and nothing is compacted.
NResult NfeExchangeMinutiae(NFSubRecord& set, NFSubRecord& inverted, NInt keptType);

// The exchange, then bad-minutiae elimination and truncation to maxCount
// on each set (full or light rules as the settings' variant says).
NResult NfePairInvertedSets(NFSubRecord& set, NFSubRecord& inverted, NInt keptType, const RowImage& orientations,
                            bool light, const BadMinutiaeSettings& settings, NInt maxCount);

}  // namespace nfe
