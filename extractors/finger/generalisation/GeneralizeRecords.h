// One record from several stored records of a finger (or palm), given the
// match details of every ordered pair of them.
#pragma once

#include "NFMatcher.h"
#include "finger/generalisation/MinutiaClusters.h"

namespace nfe {

struct StoredRecords {
  NInt count;
  const void* buffers[kMaxGeneralizedRecords];
  NSizeType sizes[kMaxGeneralizedRecords];
};

// scores[i][j] and details[i][j]: record i matched as probe with record j;
// the diagonal is not read.
struct PairMatches {
  NInt scores[kMaxGeneralizedRecords][kMaxGeneralizedRecords];
  NfmMatchDetails* details[kMaxGeneralizedRecords][kMaxGeneralizedRecords];
};

// *pHRecord receives the generalised record in the frame of the base (the
// first record with the largest total score), or NULL with base -1 when two
// records did not match at all.
NResult NfeGeneralizeRecords(const StoredRecords& records, const PairMatches& matches,
                             HNObject* pHRecord, NInt* pBase);

}  // namespace nfe
