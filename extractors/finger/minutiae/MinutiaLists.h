// The two lists of a minutia set as the extractor writes them in place:
// Minutiae and MinutiaeNeighbors always hold the same count, record k
// belonging to minutia k.
#pragma once

#include "biorecords/NFRecordLayout.h"

namespace nfe {

inline constexpr NInt kNoNeighbor = -1;
inline constexpr NInt kNoRidgeCount = 255;

// Count 0 and every slot empty (index -1, ridge count 255).
NFMinutiaNeighborList EmptyNeighborRecord();

// Appends the minutia with an empty neighbour record.
NResult AppendMinutia(NFSubRecord* pSubRecord, const NFMinutia& minutia);

// Empties both lists.
void ClearMinutiae(NFSubRecord& subRecord);

// Keeps the minutiae whose word in positions is not 0, in their order, each
// with its own neighbour record, so that measured ridge counts stay with
// the pair they were measured on; slots that pointed at a minutia now gone
// become empty (index -1, ridge count 255) and the others are renumbered.
// positions has one word per minutia and returns each one's new position,
// or -1.
void KeepMinutiae(NFSubRecord& subRecord, NInt* positions);

// Keeps the first maxCount minutiae (nothing happens below it); slots that
// pointed past them become empty.
void TruncateMinutiae(NFSubRecord& subRecord, NInt maxCount);

}  // namespace nfe
