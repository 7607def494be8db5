/*
 * Finds, for each minutia, the nearest other minutia within range in every sector around it, with
 * sectors counted from the minutia's own angle. A rebuild saves the old lists, empties them, runs
 * selection over all pairs and then carries ridge counts over from the saved copy. While selection
 * runs, a slot holds distance above position; a last pass adds the direction difference or strips
 * the word to its position, as the record requires. Room for the saved copy is taken before the
 * lists change, so a failed allocation leaves them whole.
 */
#include <algorithm>
#include <cstdlib>

#include "finger/neighbors/NeighborTable.h"
#include "finger/neighbors/Neighbors.h"
#include "platform/FaultSeams.h"

namespace nrec {

namespace {

constexpr NInt kHalfTurn = 128;

// The direction from one minutia to another in 1/256 turns, from the
// table's angle of the absolute differences.
NInt Direction(NInt dx, NInt dy, NInt tableAngle) {
  // The result runs from -64 to 192, so callers mask it with 0xFF. For dx = -3, dy = 4 the table
  // gives 38 and the direction is 128 - 38 = 90.
  if (dx > 0) return dy >= 0 ? tableAngle : -tableAngle;
  return dy > 0 ? kHalfTurn - tableAngle : kHalfTurn + tableAngle;
}

// Bits 24 to 31 of a reference word.
NUInt DirectionDifferenceBits(const NFMinutia& from, const NFMinutia& to) {
  // The mask wraps the difference: from angle 250 to angle 10 gives 16, not -240.
  return static_cast<NUInt>((to.Angle - from.Angle) & 0xFF) << 24;
}

// The strict comparison keeps the earlier candidate on equal distance. An empty slot reads as
// distance 0xFFFF, so it takes the first one offered.
void Offer(NFMinutiaNeighbor& slot, NInt distance, NInt position) {
  if (DistanceOf(slot.Index) > distance) slot.Index = (distance << 16) | position;
}

// The used slots of every list, with the index of the minutia they belong to.
template <typename Visit>
void ForEachUsedSlot(NFSubRecord& subRecord, Visit visit) {
  // Only slots below a list's Count are visited, so Count must be set before this runs.
  for (NInt i = 0; i < subRecord.MinutiaeNeighbors.Count; ++i) {
    NFMinutiaNeighborList& list = subRecord.MinutiaeNeighbors.Items[i];
    for (NInt k = 0; k < list.Count; ++k) {
      if (list.Neighbors[k].Index != kEmptySlotIndex) visit(i, list.Neighbors[k]);
    }
  }
}

// Selection leaves distance and position in the used slots; this gives them
// the record's form.
void FinishSelectedWords(NFSubRecord& subRecord) {
  const NFMinutia* minutiae = subRecord.Minutiae.Items;
  if (RecordOf(subRecord).HasNeighborGeometry) {
    ForEachUsedSlot(subRecord, [minutiae](NInt i, NFMinutiaNeighbor& slot) {
      const NInt position = PositionOf(slot.Index);
      // The distance here is at most 254, so the finished word can't equal -1, the mark of an
      // empty slot.
      slot.Index = static_cast<NInt>((static_cast<NUInt>(slot.Index) & 0x00FFFFFFu) |
                                     DirectionDifferenceBits(minutiae[i], minutiae[position]));
    });
  } else {
    ReduceToPositions(subRecord);
  }
}

}  // namespace

NInt GeometryWord(const NFSubRecord& subRecord, NInt from, NInt position) {
  if (position < 0 || position >= subRecord.Minutiae.Count) return kEmptySlotIndex;
  const NFMinutia& a = subRecord.Minutiae.Items[from];
  const NFMinutia& b = subRecord.Minutiae.Items[position];
  const NInt absDx = std::abs(NInt{b.X} - NInt{a.X});
  const NInt absDy = std::abs(NInt{b.Y} - NInt{a.Y});
  // Must come before the lookup, since the table has only 256 rows and columns.
  if (absDx > kMaxNeighborAxisDistance || absDy > kMaxNeighborAxisDistance) {
    return kEmptySlotIndex;
  }
  const NInt distance = TheNeighborTable().Distance(absDy, absDx);
  // Both axes can pass while the pair is still too far: 200 and 200 give 283, which the table caps
  // at 255.
  if (distance == kFarNeighborDistance) return kEmptySlotIndex;
  return static_cast<NInt>(DirectionDifferenceBits(a, b) | static_cast<NUInt>(distance << 16) |
                           static_cast<NUInt>(position));
}

void SelectNeighbors(NFSubRecord& subRecord, NInt ridgeCountsType) {
  platform::FaultSeamPass(platform::FaultSeam::kFingerNeighborSelection);
  const NInt sectorCount = SectorCount(ridgeCountsType);
  // A turn of 256 shifted by 5 leaves sectors 0 to 7, by 6 sectors 0 to 3.
  const NInt sectorShift = sectorCount == 8 ? 5 : 6;
  // Equal Counts are the set's rule; the smaller one keeps a set whose
  // Counts were made to differ in place within its lists.
  const NInt count = std::min(subRecord.Minutiae.Count, subRecord.MinutiaeNeighbors.Count);
  const NFMinutia* minutiae = subRecord.Minutiae.Items;
  NFMinutiaNeighborList* lists = subRecord.MinutiaeNeighbors.Items;
  for (NInt i = 0; i < subRecord.MinutiaeNeighbors.Count; ++i) lists[i].Count = sectorCount;
  if (sectorCount != 0) {
    const NeighborTable& table = TheNeighborTable();
    for (NInt i = 0; i < count; ++i) {
      const NInt xi = minutiae[i].X;
      const NInt yi = minutiae[i].Y;
      const NInt angleI = minutiae[i].Angle;
      // Each pair is met once and offered to both lists. A list thus gets its candidates in rising
      // position, which makes the lowest position win a tie.
      for (NInt j = i + 1; j < count; ++j) {
        const NInt dx = NInt{minutiae[j].X} - xi;
        const NInt dy = NInt{minutiae[j].Y} - yi;
        const NInt absDx = std::abs(dx);
        const NInt absDy = std::abs(dy);
        // One test for both axes: most pairs of a palm fail it, and a single
        // branch predicts that well.
        if (std::max(absDx, absDy) > kMaxNeighborAxisDistance) continue;
        const NInt distance = table.Distance(absDy, absDx);
        if (distance == kFarNeighborDistance) continue;
        const NInt direction = Direction(dx, dy, table.Angle(absDy, absDx));
        const NInt sectorOfJ = ((direction - angleI) & 0xFF) >> sectorShift;
        // Seen from j, the direction is turned by half. With direction 90 and angle 20 at j, (90 -
        // 20 - 128) & 0xFF is 198, sector 6 of 8.
        const NInt sectorOfI = ((direction - minutiae[j].Angle - kHalfTurn) & 0xFF) >> sectorShift;
        Offer(lists[i].Neighbors[sectorOfJ], distance, j);
        Offer(lists[j].Neighbors[sectorOfI], distance, i);
      }
    }
  }
  FinishSelectedWords(subRecord);
  subRecord.NeighborsRidgeCountsType = ridgeCountsType;
  subRecord.NeighborsValid = NTrue;
  ForgetDeferredNeighborRebuild(subRecord);
}

void ComputeReferenceGeometry(NFSubRecord& subRecord) {
  ForEachUsedSlot(subRecord, [&subRecord](NInt i, NFMinutiaNeighbor& slot) {
    // Only the position of the old word is used, so words that already carry geometry may be
    // computed again.
    slot.Index = GeometryWord(subRecord, i, PositionOf(slot.Index));
  });
}

void ReduceToPositions(NFSubRecord& subRecord) {
  ForEachUsedSlot(subRecord,
                  [](NInt, NFMinutiaNeighbor& slot) { slot.Index = PositionOf(slot.Index); });
}

void RebuildNeighbors(NFSubRecord& subRecord, NInt ridgeCountsType, NFMinutiaNeighborList* saved) {
  NList<NFMinutiaNeighborList>& lists = subRecord.MinutiaeNeighbors;
  if (saved != nullptr) std::copy_n(lists.Items, lists.Count, saved);
  // Selection replaces a neighbour only by a nearer one, so old entries left here would compete
  // with the new ones.
  std::fill_n(lists.Items, lists.Count, kEmptyNeighborList);
  SelectNeighbors(subRecord, ridgeCountsType);
  if (saved == nullptr) return;
  ForEachUsedSlot(subRecord, [saved](NInt i, NFMinutiaNeighbor& slot) {
    const NFMinutiaNeighborList& old = saved[i];
    const NFMinutiaNeighbor* end = old.Neighbors + old.Count;
    // All old slots are searched, as a neighbour may now sit in another sector. The whole word is
    // compared: with geometry, a changed distance or direction difference leaves the ridge count
    // unknown.
    const NFMinutiaNeighbor* match = std::find_if(
        old.Neighbors, end, [&slot](const NFMinutiaNeighbor& o) { return o.Index == slot.Index; });
    if (match != end) slot.RidgeCount = match->RidgeCount;
  });
}

NResult RebuildNeighborsKeepingRidgeCounts(NFSubRecord& subRecord, NInt ridgeCountsType) {
  ScratchArray<NFMinutiaNeighborList> saved;
  N_CHECK(saved.Allocate(static_cast<std::uint64_t>(subRecord.MinutiaeNeighbors.Count)));
  RebuildNeighbors(subRecord, ridgeCountsType, saved.Data());
  return N_OK;
}

// listCount must cover the lists present when Run is called, which copies them all into this room.
NResult NeighborRebuild::Prepare(const NFSubRecord& subRecord, NInt listCount) {
  needed_ = IsSelectedType(RecordOf(subRecord).RidgeCountsType);
  return needed_ ? saved_.Allocate(static_cast<std::uint64_t>(listCount)) : N_OK;
}

void NeighborRebuild::Run(NFSubRecord& subRecord) {
  if (needed_) RebuildNeighbors(subRecord, RecordOf(subRecord).RidgeCountsType, saved_.Data());
}

}  // namespace nrec
