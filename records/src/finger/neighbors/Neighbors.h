// Minutia neighbour lists: the ridge-counts types, the reference words held
// in the slots, sector selection and the rebuild that keeps ridge counts.
#pragma once

#include <algorithm>

#include "common/ScratchArray.h"
#include "finger/FingerRecord.h"

namespace nrec {

inline constexpr NInt kEmptySlotIndex = -1;
inline constexpr NInt kUnknownRidgeCount = 255;
inline constexpr NFMinutiaNeighbor kEmptySlot = {kEmptySlotIndex, kUnknownRidgeCount};

constexpr NFMinutiaNeighborList MakeEmptyNeighborList() {
  NFMinutiaNeighborList list{};
  for (NFMinutiaNeighbor& slot : list.Neighbors) slot = kEmptySlot;
  return list;
}

// Count 0 and every slot empty: the list of a new minutia.
inline constexpr NFMinutiaNeighborList kEmptyNeighborList = MakeEmptyNeighborList();

constexpr NInt TypeOf(NFRidgeCountsType type) { return static_cast<NInt>(type); }

// Bit value 4 of a ridge-counts type marks stored neighbour indexes.
constexpr bool StoresIndexes(NInt ridgeCountsType) { return (ridgeCountsType & 4) != 0; }

// The sectors that selection divides the turn into for a type: 8 for types
// 2 and 6, 4 for types 1 and 5, none for the others.
constexpr NInt SectorCount(NInt ridgeCountsType) {
  switch (ridgeCountsType & ~4) {
    case TypeOf(NFRidgeCountsType::EightNeighbors):
      return 8;
    case TypeOf(NFRidgeCountsType::FourNeighbors):
      return 4;
    default:
      return 0;
  }
}

// Types whose lists are selected by sectors again after every change of the
// minutiae; type 0 keeps no lists and type 132 keeps what its producer chose.
constexpr bool IsSelectedType(NInt ridgeCountsType) { return SectorCount(ridgeCountsType) != 0; }

// The neighbour's position in a slot's reference word, or -1 for an empty
// slot.
constexpr NInt PositionOf(NInt word) {
  return word == kEmptySlotIndex ? kEmptySlotIndex : word & 0xFFFF;
}

// The word with its position part replaced; distance and direction stay.
constexpr NInt WithPosition(NInt word, NInt position) {
  return static_cast<NInt>((static_cast<NUInt>(word) & 0xFFFF0000u) | static_cast<NUInt>(position));
}

// The distance part of a reference word; an empty slot is farther than any
// distance.
constexpr NInt DistanceOf(NInt word) {
  return word == kEmptySlotIndex ? 0xFFFF : (word >> 16) & 0xFF;
}

// The word that refers from minutia `from` to the minutia at position with
// their distance and direction difference, or -1 when the two are too far
// apart for one (or position is not a minutia of the set).
NInt GeometryWord(const NFSubRecord& subRecord, NInt from, NInt position);

// Sector selection: every list's Count becomes the type's sector count and
// each sector's slot takes the nearest minutia in it, unless the slot holds
// a nearer one already; on equal distances the minutia met first in pair
// order stays. Ridge counts are not touched. Afterwards the used slots hold
// reference words in a record with geometry, positions otherwise.
void SelectNeighbors(NFSubRecord& subRecord, NInt ridgeCountsType);

// Gives every used reference the new position of its minutia,
// newPosition(position), keeping distance and direction; a reference whose
// new position is -1 becomes an empty slot. With closeUp, the slots that hold
// a neighbour close up in each list and its Count falls.
template <typename NewPosition>
void RenumberReferences(NFSubRecord& subRecord, NewPosition newPosition, bool closeUp) {
  for (NInt i = 0; i < subRecord.MinutiaeNeighbors.Count; ++i) {
    NFMinutiaNeighborList& list = subRecord.MinutiaeNeighbors.Items[i];
    NInt kept = 0;
    for (NInt k = 0; k < list.Count; ++k) {
      NFMinutiaNeighbor slot = list.Neighbors[k];
      if (slot.Index != kEmptySlotIndex) {
        const NInt position = newPosition(PositionOf(slot.Index));
        slot = position == kEmptySlotIndex
                   ? kEmptySlot
                   : NFMinutiaNeighbor{WithPosition(slot.Index, position), slot.RidgeCount};
      }
      if (!closeUp || slot.Index != kEmptySlotIndex) list.Neighbors[kept++] = slot;
    }
    std::fill(list.Neighbors + kept, list.Neighbors + list.Count, kEmptySlot);
    list.Count = kept;
  }
}

// Turns every used slot into its reference word; a neighbour too far away
// for one leaves the slot with Index -1 and its ridge count.
void ComputeReferenceGeometry(NFSubRecord& subRecord);

// Strips distance and direction from every used slot.
void ReduceToPositions(NFSubRecord& subRecord);

// Selects the lists anew for the type. With saved (room for the
// sub-record's lists), each selected neighbour keeps the ridge count of the
// first old slot of its minutia that held the same reference word; without,
// every ridge count is unknown.
void RebuildNeighbors(NFSubRecord& subRecord, NInt ridgeCountsType, NFMinutiaNeighborList* saved);
// The rebuild with saved lists of its own; -8 when their room cannot be
// allocated, the lists unchanged.
NResult RebuildNeighborsKeepingRidgeCounts(NFSubRecord& subRecord, NInt ridgeCountsType);

// Adding a minutia to a set whose type selects its lists leaves the
// selection to the next update: one rebuild that keeps ridge counts then
// serves every minutia added in between, instead of one selection over all
// pairs per minutia added. The rebuild gives the lists that a rebuild after
// each addition would give, because an addition only brings candidates and
// selection keeps, in each sector, the nearest one and, at equal distances,
// the one of lowest position: a neighbour selected in the end was selected
// after every addition in between and kept its ridge count through each.
//
// Marks the set's lists as waiting for that rebuild (NeighborsValid 0); the
// set's minutiae were added, its references renumbered and the new
// minutiae's lists are empty.
void DeferNeighborRebuild(NFSubRecord& subRecord);
// Whether the set's lists wait for that rebuild, which selects them for
// the type they were last selected for (NeighborsRidgeCountsType).
bool HasDeferredNeighborRebuild(const NFSubRecord& subRecord);
// Runs the rebuild that the set's lists wait for, if any. -8 when its room
// cannot be allocated; the lists then still wait.
NResult RunDeferredNeighborRebuild(NFSubRecord& subRecord);
// The set's lists wait for no rebuild: they were selected or emptied.
void ForgetDeferredNeighborRebuild(NFSubRecord& subRecord);

// The rebuild that keeps ridge counts after the minutiae changed, with its
// room taken before they change.
class NeighborRebuild {
 public:
  // Room for listCount lists, when the record's type selects its lists.
  NResult Prepare(const NFSubRecord& subRecord, NInt listCount);
  void Run(NFSubRecord& subRecord);

 private:
  bool needed_ = false;
  ScratchArray<NFMinutiaNeighborList> saved_;
};

}  // namespace nrec
