// The NFRecord exports on the minutiae and neighbour lists of the record's
// main minutia set: each clears the thread's error record, tests the record
// handle and forwards to the set's operation.
#include "finger/FingerRecord.h"
#include "finger/minutiae/SubRecordOperations.h"

namespace {

// The operation gets the handle of the record's main set first, then the remaining arguments in
// the order given. They are passed on by value and untested, so pointers and indexes are judged by
// the operation, whose failure goes back to the caller.
template <typename Operation, typename... Arguments>
NResult OnMainSubRecord(HNFRecord hRecord, Operation operation, Arguments... arguments) {
  NErrorReset();
  // The test must come before the next line, which reads the record behind the handle.
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  N_CHECK(operation(nrec::HandleOf(nrec::AsFingerRecord(hRecord)->SubRecord), arguments...));
  return N_OK;
}

}  // namespace

NResult NFRecordGetMinutiaCount(HNFRecord hRecord, NInt* pValue) {
  return OnMainSubRecord(hRecord, nrec::GetMinutiaCount, pValue);
}

NResult NFRecordGetMinutia(HNFRecord hRecord, NInt index, NFMinutia* pMinutia) {
  return OnMainSubRecord(hRecord, nrec::GetMinutia, index, pMinutia);
}

NResult NFRecordSetMinutia(HNFRecord hRecord, NInt index, const NFMinutia* pMinutia) {
  return OnMainSubRecord(hRecord, nrec::SetMinutia, index, pMinutia);
}

// No length is passed, so arMinutiae must have room for as many minutiae as
// NFRecordGetMinutiaCount reports.
NResult NFRecordGetMinutiae(HNFRecord hRecord, NFMinutia* arMinutiae) {
  return OnMainSubRecord(hRecord, nrec::GetMinutiae, arMinutiae);
}

NResult NFRecordGetMinutiaCapacity(HNFRecord hRecord, NInt* pValue) {
  return OnMainSubRecord(hRecord, nrec::GetMinutiaCapacity, pValue);
}

NResult NFRecordSetMinutiaCapacity(HNFRecord hRecord, NInt value) {
  return OnMainSubRecord(hRecord, nrec::SetMinutiaCapacity, value);
}

// The minutia goes in at position Count, through the same path as an insertion.
NResult NFRecordAddMinutia(HNFRecord hRecord, const NFMinutia* pMinutia) {
  return OnMainSubRecord(hRecord, nrec::AddMinutia, pMinutia);
}

// An index equal to the count appends, just as NFRecordAddMinutia does.
NResult NFRecordInsertMinutia(HNFRecord hRecord, NInt index, const NFMinutia* pMinutia) {
  return OnMainSubRecord(hRecord, nrec::InsertMinutia, index, pMinutia);
}

// Later minutiae move down by one, so indexes the caller holds beyond this one are out of date
// afterwards.
NResult NFRecordRemoveMinutia(HNFRecord hRecord, NInt index) {
  return OnMainSubRecord(hRecord, nrec::RemoveMinutia, index);
}

// The counts drop to zero, but both lists keep their capacity for later additions.
NResult NFRecordClearMinutiae(HNFRecord hRecord) {
  return OnMainSubRecord(hRecord, nrec::ClearMinutiae);
}

NResult NFRecordGetMinutiaNeighborCount(HNFRecord hRecord, NInt minutiaIndex, NInt* pValue) {
  return OnMainSubRecord(hRecord, nrec::GetMinutiaNeighborCount, minutiaIndex, pValue);
}

NResult NFRecordGetMinutiaNeighbor(HNFRecord hRecord, NInt minutiaIndex, NInt index,
                                   NFMinutiaNeighbor* pNeighbor) {
  return OnMainSubRecord(hRecord, nrec::GetMinutiaNeighbor, minutiaIndex, index, pNeighbor);
}

NResult NFRecordSetMinutiaNeighbor(HNFRecord hRecord, NInt minutiaIndex, NInt index,
                                   const NFMinutiaNeighbor* pNeighbor) {
  return OnMainSubRecord(hRecord, nrec::SetMinutiaNeighbor, minutiaIndex, index, pNeighbor);
}

NResult NFRecordGetMinutiaNeighbors(HNFRecord hRecord, NInt minutiaIndex,
                                    NFMinutiaNeighbor* arNeighbors) {
  return OnMainSubRecord(hRecord, nrec::GetMinutiaNeighbors, minutiaIndex, arNeighbors);
}
