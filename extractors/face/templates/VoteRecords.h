// The bitwise majority vote that merges several face records of one person
// into one.
#pragma once

#include "NDefs.h"
#include "biorecords/NRecordLayouts.h"

namespace nle {

// Fills pGeneralized, a record without subrecords, from recordCount records
// of equal shape: each bit is set when most records set it; on a tie
// (possible for an even count) the ties set and clear their bits in turn,
// first set. The quality is the rounded mean.
NResult NleVoteRecords(const NLRecord* const* ppRecords, NInt recordCount, NLRecord* pGeneralized);

}  // namespace nle
