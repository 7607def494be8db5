// What a subrecord comparison reports about its matched pairs: the pairs in
// stored minutia order, the centre of the matched gallery minutiae, and the
// rotation and translation that carry the gallery onto the probe.
#pragma once

#include "NFMatcher.h"
#include "finger/pairing/MinutiaPairs.h"
#include "finger/preparation/PreparedSubRecord.h"

namespace nmatch::finger {

// Fills PairCount, the pairs (the block has room for the probe's minutiae),
// and, with at least one pair, the centre, rotation and translation.
void FillDetailsBlock(const MinutiaPair* pairs, NInt pairCount, const PreparedSubRecord& probe,
                      const PreparedSubRecord& gallery, NfmSubRecordMatch& block);

}  // namespace nmatch::finger
