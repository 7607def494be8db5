// The neighbour operations of a minutia set. Each updates the set before it
// tests its indexes.
#include <algorithm>

#include "finger/minutiae/SubRecordOperations.h"
#include "finger/neighbors/Neighbors.h"

namespace nrec {

namespace {

// The update, then the minutia index: the list of that minutia, or a
// failure.
NResult NeighborListOf(NFSubRecord& subRecord, NInt minutiaIndex, NFMinutiaNeighborList*& pList) {
  N_CHECK(UpdateSubRecord(subRecord));
  N_CHECK(N_LIST_CHECK_INDEX(subRecord.MinutiaeNeighbors, minutiaIndex));
  pList = &subRecord.MinutiaeNeighbors.Items[minutiaIndex];
  return N_OK;
}

NFMinutiaNeighbor WithoutGeometry(const NFMinutiaNeighbor& slot) {
  return {PositionOf(slot.Index), slot.RidgeCount};
}

NResult CheckSlotIndex(const NFMinutiaNeighborList& list, NInt index) {
  return index >= 0 && index < list.Count ? N_OK : nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
}

// What a slot may take: a minutia of the set or -1; in a list of a type
// without stored indexes only the neighbour that selection put there; an
// empty slot only with an unknown ridge count, and never in a list of type
// 132, whose slots all hold neighbours.
NResult CheckNewNeighbor(const NFSubRecord& subRecord, const NFMinutiaNeighbor& stored,
                         const NFMinutiaNeighbor& neighbor) {
  const NInt type = RecordOf(subRecord).RidgeCountsType;
  if (neighbor.Index < kEmptySlotIndex || neighbor.Index >= subRecord.Minutiae.Count) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  if (!StoresIndexes(type) && neighbor.Index != PositionOf(stored.Index)) {
    return nbase::Fail(N_E_INVALID_OPERATION);
  }
  const bool accepted = neighbor.Index != kEmptySlotIndex ||
                        (type != TypeOf(NFRidgeCountsType::VariableNeighborsWithIndexes) &&
                         (neighbor.RidgeCount & 0xFF) == kUnknownRidgeCount);
  return accepted ? N_OK : nbase::Fail(N_E_ARGUMENT);
}

}  // namespace

NResult GetMinutiaNeighborCount(HNObject hSubRecord, NInt minutiaIndex, NInt* pValue) {
  NREC_CHECK_SUB_RECORD(hSubRecord);
  NREC_CHECK_POINTER(pValue);
  NFMinutiaNeighborList* pList = nullptr;
  N_CHECK(NeighborListOf(*AsSubRecord(hSubRecord), minutiaIndex, pList));
  *pValue = pList->Count;
  return N_OK;
}

NResult GetMinutiaNeighbor(HNObject hSubRecord, NInt minutiaIndex, NInt index,
                           NFMinutiaNeighbor* pNeighbor) {
  NREC_CHECK_SUB_RECORD(hSubRecord);
  NREC_CHECK_POINTER(pNeighbor);
  NFMinutiaNeighborList* pList = nullptr;
  N_CHECK(NeighborListOf(*AsSubRecord(hSubRecord), minutiaIndex, pList));
  N_CHECK(CheckSlotIndex(*pList, index));
  *pNeighbor = WithoutGeometry(pList->Neighbors[index]);
  return N_OK;
}

NResult SetMinutiaNeighbor(HNObject hSubRecord, NInt minutiaIndex, NInt index,
                           const NFMinutiaNeighbor* pNeighbor) {
  NREC_CHECK_SUB_RECORD(hSubRecord);
  NREC_CHECK_POINTER(pNeighbor);
  NFSubRecord& subRecord = *AsSubRecord(hSubRecord);
  NFMinutiaNeighborList* pList = nullptr;
  N_CHECK(NeighborListOf(subRecord, minutiaIndex, pList));
  N_CHECK(CheckSlotIndex(*pList, index));
  NFMinutiaNeighbor& slot = pList->Neighbors[index];
  N_CHECK(CheckNewNeighbor(subRecord, slot, *pNeighbor));
  slot = *pNeighbor;
  if (RecordOf(subRecord).HasNeighborGeometry && slot.Index != kEmptySlotIndex) {
    slot.Index = GeometryWord(subRecord, minutiaIndex, slot.Index);
  }
  return N_OK;
}

NResult GetMinutiaNeighbors(HNObject hSubRecord, NInt minutiaIndex,
                            NFMinutiaNeighbor* arNeighbors) {
  NREC_CHECK_SUB_RECORD(hSubRecord);
  NREC_CHECK_POINTER(arNeighbors);
  NFMinutiaNeighborList* pList = nullptr;
  N_CHECK(NeighborListOf(*AsSubRecord(hSubRecord), minutiaIndex, pList));
  std::transform(pList->Neighbors, pList->Neighbors + pList->Count, arNeighbors, WithoutGeometry);
  return N_OK;
}

}  // namespace nrec
