/*
 * Edits the minutia list and the neighbour list of a set together, so that both keep one count and
 * record k stays with minutia k. Neighbour slots refer to minutiae by index, so each removal is
 * followed by a renumbering pass over the surviving records.
 */
#include "finger/minutiae/MinutiaLists.h"

#include <algorithm>
#include <iterator>

namespace nfe {

NFMinutiaNeighborList EmptyNeighborRecord() {
  NFMinutiaNeighborList record{};
  record.Count = 0;
  std::fill(std::begin(record.Neighbors), std::end(record.Neighbors), NFMinutiaNeighbor{kNoNeighbor, kNoRidgeCount});
  return record;
}

NResult AppendMinutia(NFSubRecord* pSubRecord, const NFMinutia& minutia) {
  N_CHECK(nbase::ListAdd(pSubRecord->Minutiae, minutia, N_LIST_EXPRESSION((pSubRecord->Minutiae).Count)));
  const NResult added = nbase::ListAdd(pSubRecord->MinutiaeNeighbors, EmptyNeighborRecord(),
                                       N_LIST_EXPRESSION((pSubRecord->MinutiaeNeighbors).Count));
  // Both lists keep one count.
  if (NFailed(added)) --pSubRecord->Minutiae.Count;
  return added;
}

// Only the counts are reset; the item storage stays with the lists.
void ClearMinutiae(NFSubRecord& subRecord) {
  subRecord.Minutiae.Count = 0;
  subRecord.MinutiaeNeighbors.Count = 0;
}

namespace {

// Renumbers the used slots of the first count records through position,
// which maps an old index to the new one or to -1.
template <typename Position>
void RenumberSlots(NFMinutiaNeighborList* records, NInt count, NInt oldCount, Position position) {
  for (NInt i = 0; i < count; ++i) {
    NFMinutiaNeighborList& record = records[i];
    // The stored count is clamped so that a bad value cannot lead the loop past the slot array.
    const NInt used = std::clamp(record.Count, 0, NFR_MAX_MINUTIA_NEIGHBOR_COUNT);
    for (NInt s = 0; s < used; ++s) {
      NFMinutiaNeighbor& slot = record.Neighbors[s];
      // Indices outside the old list become empty instead of reaching position, which may
      // therefore index an array directly. A cleared slot keeps its place and record.Count is
      // unchanged, so empty slots can lie between used ones.
      const NInt moved = slot.Index >= 0 && slot.Index < oldCount ? position(slot.Index) : kNoNeighbor;
      slot = moved == kNoNeighbor ? NFMinutiaNeighbor{kNoNeighbor, kNoRidgeCount}
                                  : NFMinutiaNeighbor{moved, slot.RidgeCount};
    }
  }
}

// The shorter list decides, so that neither is read past its end if the counts differ.
NInt ListCount(const NFSubRecord& subRecord) {
  return std::max(0, std::min(subRecord.Minutiae.Count, subRecord.MinutiaeNeighbors.Count));
}

}  // namespace

void KeepMinutiae(NFSubRecord& subRecord, NInt* positions) {
  const NInt count = ListCount(subRecord);
  NFMinutia* minutiae = subRecord.Minutiae.Items;
  NFMinutiaNeighborList* records = subRecord.MinutiaeNeighbors.Items;
  NInt kept = 0;
  for (NInt i = 0; i < count; ++i) {
    if (positions[i] == 0) {
      positions[i] = kNoNeighbor;
      continue;
    }
    // Compacting in place works because kept never exceeds i, so no unread item is overwritten.
    minutiae[kept] = minutiae[i];
    records[kept] = records[i];
    positions[i] = kept++;
  }
  // Renumbering waits until the loop has finished, since a slot may point at a later minutia. With
  // positions {1, 0, 1} the array becomes {0, -1, 1}: a slot holding 2 now holds 1, and a slot
  // holding 1 is emptied.
  RenumberSlots(records, kept, count, [positions](NInt index) { return positions[index]; });
  subRecord.Minutiae.Count = kept;
  subRecord.MinutiaeNeighbors.Count = kept;
}

void TruncateMinutiae(NFSubRecord& subRecord, NInt maxCount) {
  const NInt count = ListCount(subRecord);
  // A negative maxCount means no limit.
  if (maxCount < 0 || count <= maxCount) return;
  RenumberSlots(subRecord.MinutiaeNeighbors.Items, maxCount, count,
                [maxCount](NInt index) { return index < maxCount ? index : kNoNeighbor; });
  subRecord.Minutiae.Count = maxCount;
  subRecord.MinutiaeNeighbors.Count = maxCount;
}

}  // namespace nfe
