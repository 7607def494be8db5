// The minutia operations of a minutia set.
#include <algorithm>

#include "finger/FingerRecordRules.h"
#include "finger/minutiae/SubRecordOperations.h"
#include "finger/neighbors/Neighbors.h"

namespace nrec {

namespace {

// What set, add and insert do first: the argument tests, then the minutia
// as the set keeps it, masked by the record's format and refused with -10
// when the record cannot hold it.
NResult PrepareMinutia(HNObject hSubRecord, const NFMinutia* pMinutia, NFSubRecord*& pSubRecord,
                       NFMinutia& minutia) {
  // The handle test has to come before AsSubRecord, which only reinterprets the handle's object as
  // a set.
  NREC_CHECK_SUB_RECORD(hSubRecord);
  NREC_CHECK_POINTER(pMinutia);
  pSubRecord = AsSubRecord(hSubRecord);
  const NFRecord& record = RecordOf(*pSubRecord);
  // The masked copy is what gets validated and stored; the caller's minutia stays as it was.
  minutia = MaskedMinutia(*pMinutia, record.MinutiaFormat);
  return ValidateItem(record, minutia);
}

// Lists that wait for the rebuild after earlier additions, for the
// record's current type, need no update before another addition joins it.
bool JoinsDeferredRebuild(const NFSubRecord& subRecord) {
  // If the record's type has changed since, the addition cannot join: the update must first run
  // the waiting rebuild and convert the lists.
  return HasDeferredNeighborRebuild(subRecord) &&
         subRecord.NeighborsRidgeCountsType == RecordOf(subRecord).RidgeCountsType;
}

NResult InsertPreparedMinutia(NFSubRecord& subRecord, NInt index, const NFMinutia& minutia) {
  const NInt count = subRecord.Minutiae.Count;
  N_CHECK(N_LIST_CHECK_POSITION(subRecord.Minutiae, index));
  // Room is made in both lists before either insertion, so a failed allocation cannot leave them
  // with different counts. The sum is formed in NLong so that it cannot overflow NInt.
  N_CHECK(nbase::ListEnsureCapacity(subRecord.Minutiae, NLong{count} + 1));
  N_CHECK(nbase::ListEnsureCapacity(subRecord.MinutiaeNeighbors, NLong{count} + 1));
  // The lists of a set that waits for its rebuild refer to positions below
  // Count only: appending moves none of them.
  const bool movesReferences = !(JoinsDeferredRebuild(subRecord) && index == count);

  N_CHECK(N_LIST_INSERT(subRecord.Minutiae, index, minutia));
  // List i belongs to minutia i, so an empty list goes in at the same index.
  N_CHECK(N_LIST_INSERT(subRecord.MinutiaeNeighbors, index, kEmptyNeighborList));
  const NInt type = RecordOf(subRecord).RidgeCountsType;
  if (type != TypeOf(NFRidgeCountsType::None) && movesReferences) {
    RenumberReferences(
        subRecord,
        [index, count](NInt position) {
          // Here count is the number before the insertion. Inserting at 2 into 5 minutiae keeps
          // reference 1, turns 2 into 3 and 4 into 5, and empties a reference of 5 or more, which
          // names no minutia.
          if (position >= count) return kEmptySlotIndex;
          return position >= index ? position + 1 : position;
        },
        false);
  }
  // The new minutia can be a nearer neighbour of others, so lists of a selected type must be
  // chosen again; deferring this lets a run of additions share one rebuild.
  if (IsSelectedType(type)) DeferNeighborRebuild(subRecord);
  return N_OK;
}

// Add and insert: masking and validation, the update (unless the addition
// joins a waiting rebuild), the set's limit, then the index.
template <typename Index>
NResult InsertMinutiaAt(HNObject hSubRecord, const NFMinutia* pMinutia, Index index) {
  NFSubRecord* pSubRecord = nullptr;
  NFMinutia minutia{};
  N_CHECK(PrepareMinutia(hSubRecord, pMinutia, pSubRecord, minutia));
  // The update may parse the stored minutiae and so change Count, on which both the limit and the
  // position of an appended minutia depend.
  if (!JoinsDeferredRebuild(*pSubRecord)) N_CHECK(UpdateSubRecord(*pSubRecord));
  if (pSubRecord->Minutiae.Count >= MaxMinutiaCount(IsPalmRecord(RecordOf(*pSubRecord)))) {
    return nbase::Fail(N_E_INVALID_OPERATION);
  }
  // The index is passed as a callable so that it is worked out only now, after the update.
  return InsertPreparedMinutia(*pSubRecord, index(*pSubRecord), minutia);
}

}  // namespace

NResult GetMinutiaCount(HNObject hSubRecord, NInt* pValue) {
  NREC_CHECK_SUB_RECORD(hSubRecord);
  NREC_CHECK_POINTER(pValue);
  *pValue = AsSubRecord(hSubRecord)->Minutiae.Count;
  return N_OK;
}

// The set is read as it stands; unlike SetMinutia, this does not update it first.
NResult GetMinutia(HNObject hSubRecord, NInt index, NFMinutia* pMinutia) {
  NREC_CHECK_SUB_RECORD(hSubRecord);
  NREC_CHECK_POINTER(pMinutia);
  const NFSubRecord& subRecord = *AsSubRecord(hSubRecord);
  N_CHECK(N_LIST_CHECK_INDEX(subRecord.Minutiae, index));
  *pMinutia = subRecord.Minutiae.Items[index];
  return N_OK;
}

NResult SetMinutia(HNObject hSubRecord, NInt index, const NFMinutia* pMinutia) {
  NFSubRecord* pSubRecord = nullptr;
  NFMinutia minutia{};
  N_CHECK(PrepareMinutia(hSubRecord, pMinutia, pSubRecord, minutia));
  N_CHECK(UpdateSubRecord(*pSubRecord));
  N_CHECK(N_LIST_CHECK_INDEX(pSubRecord->Minutiae, index));
  NFMinutia& stored = pSubRecord->Minutiae.Items[index];
  // Only position and angle bear on the neighbour lists here; a new type or quality alone leaves
  // them as they are.
  const bool moved =
      stored.X != minutia.X || stored.Y != minutia.Y || stored.Angle != minutia.Angle;
  NeighborRebuild rebuild;
  // The preparation comes before the store, so if it fails the old minutia is still in place.
  if (moved) N_CHECK(rebuild.Prepare(*pSubRecord, pSubRecord->MinutiaeNeighbors.Count));
  stored = minutia;
  if (moved) rebuild.Run(*pSubRecord);
  return N_OK;
}

NResult GetMinutiae(HNObject hSubRecord, NFMinutia* arMinutiae) {
  NREC_CHECK_SUB_RECORD(hSubRecord);
  NREC_CHECK_POINTER(arMinutiae);
  const NFSubRecord& subRecord = *AsSubRecord(hSubRecord);
  // The copy writes Count items, for which the caller must have provided room.
  std::copy_n(subRecord.Minutiae.Items, subRecord.Minutiae.Count, arMinutiae);
  return N_OK;
}

NResult GetMinutiaCapacity(HNObject hSubRecord, NInt* pValue) {
  NREC_CHECK_SUB_RECORD(hSubRecord);
  NREC_CHECK_POINTER(pValue);
  *pValue = AsSubRecord(hSubRecord)->Minutiae.Capacity;
  return N_OK;
}

NResult SetMinutiaCapacity(HNObject hSubRecord, NInt value) {
  NREC_CHECK_SUB_RECORD(hSubRecord);
  NFSubRecord& subRecord = *AsSubRecord(hSubRecord);
  // The two lists run in parallel, so both get the same capacity.
  N_CHECK(nbase::ListSetCapacity(subRecord.Minutiae, value));
  N_CHECK(nbase::ListSetCapacity(subRecord.MinutiaeNeighbors, value));
  return N_OK;
}

NResult AddMinutia(HNObject hSubRecord, const NFMinutia* pMinutia) {
  // Count is read when the callable runs, not when AddMinutia is entered.
  return InsertMinutiaAt(hSubRecord, pMinutia,
                         [](const NFSubRecord& subRecord) { return subRecord.Minutiae.Count; });
}

NResult InsertMinutia(HNObject hSubRecord, NInt index, const NFMinutia* pMinutia) {
  return InsertMinutiaAt(hSubRecord, pMinutia, [index](const NFSubRecord&) { return index; });
}

NResult RemoveMinutia(HNObject hSubRecord, NInt index) {
  NREC_CHECK_SUB_RECORD(hSubRecord);
  NFSubRecord& subRecord = *AsSubRecord(hSubRecord);
  // RemoveMarkedMinutiae relies on its caller for this update, and the index must be tested
  // against the count it leaves.
  N_CHECK(UpdateSubRecord(subRecord));
  N_CHECK(N_LIST_CHECK_INDEX(subRecord.Minutiae, index));
  ScratchArray<bool> removed;
  N_CHECK(removed.Allocate(static_cast<std::uint64_t>(subRecord.Minutiae.Count)));
  std::fill_n(removed.Data(), subRecord.Minutiae.Count, false);
  removed[index] = true;
  return RemoveMarkedMinutiae(subRecord, removed.Data());
}

NResult ClearMinutiae(HNObject hSubRecord) {
  NREC_CHECK_SUB_RECORD(hSubRecord);
  NFSubRecord& subRecord = *AsSubRecord(hSubRecord);
  // Only the counts are reset; the storage remains for reuse.
  subRecord.Minutiae.Count = 0;
  subRecord.MinutiaeNeighbors.Count = 0;
  // An empty set has no lists to validate or convert, so it is marked valid and given the record's
  // current type, which spares the next update both steps.
  subRecord.NeighborsValid = NTrue;
  subRecord.NeighborsRidgeCountsType = RecordOf(subRecord).RidgeCountsType;
  // A rebuild still waiting would concern minutiae that are gone.
  ForgetDeferredNeighborRebuild(subRecord);
  return N_OK;
}

}  // namespace nrec
