// Ordering the minutiae of a set: sorting by a criterion, and the two
// truncations, which take away the lowest-quality or the outermost minutiae.
#pragma once

#include <cstdint>

#include "finger/FingerRecord.h"

namespace nrec {

// A known criterion with direction 1 or 2: what NFRecordSortMinutiae takes.
bool IsRecordSortOrder(NUInt order);

// The mean of count coordinates whose sum is sum, rounded half up; count is
// at least 1.
inline NInt RoundedMean(std::int64_t sum, std::int64_t count) {
  return static_cast<NInt>((count + 2 * sum) / (2 * count));
}

// Sorts the minutiae by the order's criterion, descending for direction 2
// and ascending for any other direction, ties in their previous order. The
// neighbour lists move with their minutiae and their references follow.
// pMap, when not NULL, receives for every new position the previous index.
// An unknown criterion gives -5, unless the set is empty. Does not update.
NResult SortMinutiae(NFSubRecord& subRecord, NUInt order, NInt* pMap);

// Removes at most Count - maxCount minutiae, lowest quality first (ties by
// index) and none of quality threshold or more. The set is updated.
NResult TruncateMinutiaeByQuality(NFSubRecord& subRecord, NInt threshold, NInt maxCount);

// Removes Count - maxCount minutiae, one after another the farthest from
// the rounded centre of those still kept (the lowest index on ties). The set
// is updated.
NResult TruncateMinutiaeByDistance(NFSubRecord& subRecord, NInt maxCount);

}  // namespace nrec
