/*
 * Compacts a minutia set after a removal: a map from old to new positions drives the move of
 * minutiae and neighbour lists, the renumbering of references and a final rebuild that was
 * prepared beforehand.
 */
#include "finger/minutiae/SubRecordOperations.h"
#include "finger/neighbors/Neighbors.h"

namespace nrec {

NResult RemoveMarkedMinutiae(NFSubRecord& subRecord, const bool* removed) {
  const NInt count = subRecord.Minutiae.Count;
  ScratchArray<NInt> newPositions;
  N_CHECK(newPositions.Allocate(static_cast<std::uint64_t>(count)));
  NInt keptCount = 0;
  // For removed = {false, true, false} the map is {0, empty, 1} and keptCount ends at 2.
  for (NInt i = 0; i < count; ++i) newPositions[i] = removed[i] ? kEmptySlotIndex : keptCount++;
  NeighborRebuild rebuild;
  // Whatever can fail is done before the first item moves, which keeps a failed removal without
  // effect.
  N_CHECK(rebuild.Prepare(subRecord, keptCount));

  // A new position is never above the old one, so copying upwards in place overwrites no item
  // still to be read.
  for (NInt i = 0; i < count; ++i) {
    const NInt position = newPositions[i];
    if (position == kEmptySlotIndex) continue;
    subRecord.Minutiae.Items[position] = subRecord.Minutiae.Items[i];
    subRecord.MinutiaeNeighbors.Items[position] = subRecord.MinutiaeNeighbors.Items[i];
  }
  subRecord.Minutiae.Count = keptCount;
  subRecord.MinutiaeNeighbors.Count = keptCount;
  const NInt type = RecordOf(subRecord).RidgeCountsType;
  if (type != TypeOf(NFRidgeCountsType::None)) {
    // The slots of a producer-chosen list must all hold neighbours: the
    // stored forms have no way to write an empty one among them.
    const bool closeUp = type == TypeOf(NFRidgeCountsType::VariableNeighborsWithIndexes);
    RenumberReferences(
        subRecord,
        [&newPositions, count](NInt position) {
          return position < count ? newPositions[position] : kEmptySlotIndex;
        },
        closeUp);
  }
  rebuild.Run(subRecord);
  return N_OK;
}

}  // namespace nrec
