// The ridge counts of a generalised subrecord, chosen by vote of the input
// records.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/generalisation/MinutiaClusters.h"

namespace nfe {

// For every neighbour slot of every merged minutia, the input records in
// which both the minutia and its neighbour have members vote with the ridge
// count their own neighbour list holds in the same slot for that neighbour;
// the smallest count with the most votes wins. Slots without a vote keep
// their count.
void NfeVoteRidgeCounts(NFSubRecord& result, NInt recordCount, const NFSubRecord* const* subRecords,
                        const NList<MemberArray>& members);

}  // namespace nfe
