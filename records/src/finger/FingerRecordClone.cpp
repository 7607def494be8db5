/*
 * Makes an independent copy of a finger or palm record. The source is first brought up to date, a
 * new record is created from its size and resolutions, and then the header fields, the six minutia
 * sets, the three point lists and the orientation grid are copied. A failure while copying frees
 * the new record, so the caller gets a complete copy or NULL.
 */
#include <cstring>

#include "finger/FingerRecord.h"
#include "finger/FingerRecordRules.h"

namespace nrec {

namespace {

// Leaves out the size and resolutions, which CreateFingerRecord has already set.
void CopyHeaderFields(const NFRecord* pRecord, NFRecord* pClonedRecord) {
  pClonedRecord->HasNeighborGeometry = pRecord->HasNeighborGeometry;
  pClonedRecord->Position = pRecord->Position;
  pClonedRecord->ImpressionType = pRecord->ImpressionType;
  pClonedRecord->PatternClass = pRecord->PatternClass;
  pClonedRecord->Quality = pRecord->Quality;
  pClonedRecord->G = pRecord->G;
  pClonedRecord->CbeffProductType = pRecord->CbeffProductType;
  pClonedRecord->SubRecordMask = pRecord->SubRecordMask;
  pClonedRecord->RidgeCountsType = pRecord->RidgeCountsType;
  pClonedRecord->MinutiaFormat = pRecord->MinutiaFormat;
}

// The list texts of a failure name these very expressions.
NResult CopySubRecord(const NFSubRecord* pSubRecord, NFSubRecord* pClonedSubRecord) {
  // The lists are appended to, so the target set must still be empty.
  pClonedSubRecord->G = pSubRecord->G;
  N_CHECK(N_LIST_ADD_RANGE(pClonedSubRecord->Minutiae, pSubRecord->Minutiae.Items,
                           ((pSubRecord->Minutiae).Count)));
  N_CHECK(N_LIST_ADD_RANGE(pClonedSubRecord->MinutiaeNeighbors, pSubRecord->MinutiaeNeighbors.Items,
                           ((pSubRecord->MinutiaeNeighbors).Count)));
  pClonedSubRecord->NeighborsValid = pSubRecord->NeighborsValid;
  pClonedSubRecord->NeighborsRidgeCountsType = pSubRecord->NeighborsRidgeCountsType;
  return N_OK;
}

NResult CopyBlockOrientations(const NFRecord* pRecord, NFRecord* pClonedRecord) {
  // A record without a grid is valid; the clone then keeps the grid state it was created with.
  if (pRecord->BoWidth == 0 || pRecord->BoHeight == 0) return N_OK;
  N_CHECK(CheckBlockOrientations(*pRecord));
  N_CHECK(ProvideBlockOrientations(*pClonedRecord, pRecord->BoWidth, pRecord->BoHeight, false));
  // One byte per block, so 128 x 128 blocks copy 16384 bytes.
  std::memcpy(pClonedRecord->BlockOrientations, pRecord->BlockOrientations,
              static_cast<std::size_t>(pRecord->BoWidth * pRecord->BoHeight));
  return N_OK;
}

NResult CopyContents(const NFRecord* pRecord, NFRecord* pClonedRecord) {
  CopyHeaderFields(pRecord, pClonedRecord);
  // Copies all six sets, whether or not their mask bit is set.
  for (NFSubRecord NFRecord::*member : kSubRecords) {
    N_CHECK(CopySubRecord(&(pRecord->*member), &(pClonedRecord->*member)));
  }
  N_CHECK(N_LIST_ADD_RANGE(pClonedRecord->Cores, pRecord->Cores.Items, ((pRecord->Cores).Count)));
  N_CHECK(
      N_LIST_ADD_RANGE(pClonedRecord->Deltas, pRecord->Deltas.Items, ((pRecord->Deltas).Count)));
  N_CHECK(N_LIST_ADD_RANGE(pClonedRecord->DoubleCores, pRecord->DoubleCores.Items,
                           ((pRecord->DoubleCores).Count)));
  return CopyBlockOrientations(pRecord, pClonedRecord);
}

}  // namespace

NResult CloneFingerRecord(HNObject hRecord, HNObject* pHClonedRecord) {
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  NREC_CHECK_POINTER(pHClonedRecord);
  *pHClonedRecord = nullptr;
  NFRecord* pRecord = AsFingerRecord(hRecord);
  // Parsing may still be deferred, and CopySubRecord sees only the parsed lists. This can change
  // the source record.
  N_CHECK(UpdateFingerRecord(*pRecord));
  HNObject hClonedRecord = nullptr;
  // Created as a finger record even for a palm source: the copied ImpressionType is what makes it
  // a palm record.
  N_CHECK(CreateFingerRecord(false, pRecord->Width, pRecord->Height, pRecord->HorzResolution,
                             pRecord->VertResolution, 0, &hClonedRecord));
  const NResult result = CopyContents(pRecord, AsFingerRecord(hClonedRecord));
  if (NFailed(result)) {
    NObjectFree(hClonedRecord);
    return nbase::PassUp(result);
  }
  *pHClonedRecord = hClonedRecord;
  return N_OK;
}

}  // namespace nrec
