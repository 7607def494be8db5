// A subrecord made ready for comparison: its minutiae (sorted by type and
// direction for a probe of the current pipeline), the way back to their
// stored order, the neighbourhood of every minutia, the type groups with
// their direction indexes, and the minutiae parts.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "nbase/NList.h"
#include "finger/preparation/MinutiaeParts.h"
#include "finger/preparation/NeighborFeatures.h"

namespace nmatch::finger {

inline constexpr NInt kMinutiaTypeCount = 4;
inline constexpr NInt kDirectionCount = 256;
// The ridge count of a neighbour slot whose count the record does not hold.
inline constexpr NInt kUnknownRidgeCount = 255;

// The sorted minutiae of one type: [first, end), directions ascending;
// atOrAbove[d] is the first of them whose direction is d or more (end when
// none is), atOrAbove[256] is end.
struct TypeGroup {
  NInt first;
  NInt end;
  NInt atOrAbove[kDirectionCount + 1];
};

struct PreparedSubRecord {
  // The subrecord inside its work record; NULL before the first preparation.
  const NFSubRecord* subRecord;
  NInt count;
  NBuffer<NeighborFeatures> features;
  // For every minutia its index in the stored order.
  NBuffer<NInt> storedIndexes;
  // Only after sorting.
  TypeGroup groups[kMinutiaTypeCount];
  // Only with UseMinutiaeParts.
  MinutiaeParts parts;
};

// What preparing a subrecord does besides building its neighbourhoods.
struct PreparationRules {
  // The neighbour slots that count: 4 or 8.
  NInt slotCount;
  bool keepRidgeCounts;
  bool keepQuality;
  // Probe subrecords of the current pipeline.
  bool sortByType;
  // 0 without minutiae parts.
  NInt partRadius;
};

// Empty buffers, which grow up to a palm record's 65535 minutiae.
void InitPreparedSubRecord(PreparedSubRecord& prepared);
// Room for capacity minutiae.
NResult ReservePreparedSubRecord(PreparedSubRecord& prepared, NInt capacity);
void FreePreparedSubRecord(PreparedSubRecord& prepared);

// Updates the subrecord in its work record (parsing it when its parsing was
// deferred), applies the rules to it, and builds what the comparison reads.
NResult PrepareSubRecord(NFSubRecord& subRecord, const PreparationRules& rules,
                         PreparedSubRecord& prepared);

}  // namespace nmatch::finger
