// The update of a minutia set: deferred parsing, then neighbour lists made
// valid and converted to the record's ridge-counts type.
#include <algorithm>
#include <span>

#include "finger/neighbors/Neighbors.h"
#include "finger/storedforms/FingerStoredForms.h"

namespace nrec {

namespace {

constexpr NInt kSlotsOfEightSectors = 8;

NResult ParsePending(NFRecord& record, NFSubRecord& subRecord) {
  switch (record.StoredFormState.StoredMajor) {
    case 2:
      return ParseStoredSubRecordV2(record, subRecord);
    case 3:
      return ParseStoredSubRecordV3(record, subRecord);
    default:
      return nbase::Fail(N_E_NOT_IMPLEMENTED);
  }
}

// The nearer neighbour of two slots; on equal distances the lower
// position, and an empty slot loses to any neighbour.
const NFMinutiaNeighbor& Nearer(const NFMinutiaNeighbor& a, const NFMinutiaNeighbor& b) {
  if (b.Index == kEmptySlotIndex) return a;
  if (a.Index == kEmptySlotIndex) return b;
  if (DistanceOf(a.Index) != DistanceOf(b.Index)) {
    return DistanceOf(a.Index) < DistanceOf(b.Index) ? a : b;
  }
  return PositionOf(a.Index) <= PositionOf(b.Index) ? a : b;
}

// Eight sectors to four: sector k of four covers sectors 2k and 2k + 1 of
// eight and keeps the nearer of their neighbours with its ridge count.
void MergeSectorPairs(const NFRecord& record, NFSubRecord& subRecord) {
  if (!record.HasNeighborGeometry) ComputeReferenceGeometry(subRecord);
  for (NInt i = 0; i < subRecord.MinutiaeNeighbors.Count; ++i) {
    NFMinutiaNeighborList& list = subRecord.MinutiaeNeighbors.Items[i];
    for (NInt k = 0; k < 4; ++k) {
      list.Neighbors[k] = Nearer(list.Neighbors[2 * k], list.Neighbors[2 * k + 1]);
    }
    std::fill_n(list.Neighbors + 4, 4, kEmptySlot);
    list.Count = 4;
  }
  if (!record.HasNeighborGeometry) ReduceToPositions(subRecord);
}

// Keeps the slots that hold a neighbour, in order.
void KeepUsedSlots(NFSubRecord& subRecord) {
  for (NInt i = 0; i < subRecord.MinutiaeNeighbors.Count; ++i) {
    NFMinutiaNeighborList& list = subRecord.MinutiaeNeighbors.Items[i];
    NFMinutiaNeighbor* const begin = list.Neighbors;
    NFMinutiaNeighbor* const used =
        std::remove_if(begin, begin + list.Count,
                       [](const NFMinutiaNeighbor& slot) { return slot.Index == kEmptySlotIndex; });
    std::fill(used, begin + list.Count, kEmptySlot);
    list.Count = static_cast<NInt>(used - begin);
  }
}

NResult ConvertNeighbors(const NFRecord& record, NFSubRecord& subRecord) {
  const NInt from = subRecord.NeighborsRidgeCountsType;
  const NInt to = record.RidgeCountsType;
  using enum NFRidgeCountsType;
  if (to == TypeOf(None)) {
    std::fill_n(subRecord.MinutiaeNeighbors.Items, subRecord.MinutiaeNeighbors.Count,
                kEmptyNeighborList);
  } else if ((from == TypeOf(FourNeighbors) && to == TypeOf(FourNeighborsWithIndexes)) ||
             (from == TypeOf(EightNeighbors) && to == TypeOf(EightNeighborsWithIndexes))) {
    // The same neighbours; only their indexes will now be stored.
  } else if (SectorCount(from) == 8 && SectorCount(to) == 4 &&
             !(from == TypeOf(EightNeighborsWithIndexes) && to == TypeOf(FourNeighbors))) {
    MergeSectorPairs(record, subRecord);
  } else if (to == TypeOf(VariableNeighborsWithIndexes)) {
    if (from != TypeOf(None)) KeepUsedSlots(subRecord);
  } else if (from == TypeOf(None)) {
    RebuildNeighbors(subRecord, to, nullptr);
  } else {
    N_CHECK(RebuildNeighborsKeepingRidgeCounts(subRecord, to));
  }
  subRecord.NeighborsRidgeCountsType = to;
  return N_OK;
}

}  // namespace

// Lists of types 1 and 2 hold their ridge counts in sector order and get
// their neighbours by selection; lists with stored indexes need their
// reference words only in a record with geometry.
void ValidateNeighbors(const NFRecord& record, NFSubRecord& subRecord) {
  if (record.RidgeCountsType == TypeOf(NFRidgeCountsType::None)) {
    subRecord.NeighborsValid = NTrue;
    return;
  }
  const NInt type = subRecord.NeighborsRidgeCountsType;
  if (type == TypeOf(NFRidgeCountsType::FourNeighbors) ||
      type == TypeOf(NFRidgeCountsType::EightNeighbors)) {
    SelectNeighbors(subRecord, type);
    for (NInt i = 0; i < subRecord.MinutiaeNeighbors.Count; ++i) {
      for (NFMinutiaNeighbor& slot :
           std::span(subRecord.MinutiaeNeighbors.Items[i].Neighbors, kSlotsOfEightSectors)) {
        if (slot.Index == kEmptySlotIndex) slot.RidgeCount = kUnknownRidgeCount;
      }
    }
  } else if (record.HasNeighborGeometry) {
    ComputeReferenceGeometry(subRecord);
    subRecord.NeighborsValid = NTrue;
  }
}

NResult UpdateSubRecord(NFSubRecord& subRecord) {
  NFRecord& record = RecordOf(subRecord);
  if (!subRecord.IsParsed) N_CHECK(ParsePending(record, subRecord));
  if (!subRecord.NeighborsValid) {
    if (HasDeferredNeighborRebuild(subRecord)) {
      N_CHECK(RunDeferredNeighborRebuild(subRecord));
    } else {
      ValidateNeighbors(record, subRecord);
    }
  }
  if (subRecord.NeighborsRidgeCountsType != record.RidgeCountsType) {
    N_CHECK(ConvertNeighbors(record, subRecord));
  }
  return N_OK;
}

}  // namespace nrec
