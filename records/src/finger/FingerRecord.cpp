/*
 * Creates, resets and frees finger and palm records, and manages their block orientation grid.
 * Creation sets up the lists, marks the record as finger or palm, resets it to defaults and then
 * applies the caller's size and resolution. A reset empties the lists but keeps their storage, the
 * kind and the orientation block, so a record can be filled again cheaply. The sub-records live
 * inside the record and are reached through the kSubRecords table, which creation, reset, update
 * and disposal all walk.
 */
#include "finger/FingerRecord.h"

#include "common/ObjectType.h"
#include "finger/FingerRecordRules.h"
#include "finger/neighbors/Neighbors.h"

namespace nrec {

namespace {

void DisposeFingerRecord(HNObject hRecord) {
  NFRecord* pRecord = AsFingerRecord(hRecord);
  for (NFSubRecord NFRecord::*member : kSubRecords) {
    nbase::ListFree((pRecord->*member).Minutiae);
    nbase::ListFree((pRecord->*member).MinutiaeNeighbors);
  }
  nbase::ListFree(pRecord->Cores);
  nbase::ListFree(pRecord->Deltas);
  nbase::ListFree(pRecord->DoubleCores);
  // Frees whichever block is in place, the record's own or one put there by the extractor.
  // OwnBlockOrientations is only compared with and must not be freed as well.
  NFree(pRecord->BlockOrientations);
  NObjectFreeInstance(hRecord);
}

constexpr NType kFingerRecordType = ObjectType(u"NFRecord", sizeof(NFRecord), DisposeFingerRecord);
// Always owned by its record, which frees its lists.
constexpr NType kSubRecordType = ObjectType(u"NFSubRecord", sizeof(NFSubRecord), nullptr);

// Stops at the first list that fails; CreateFingerRecord then frees the whole object.
NResult InitLists(NFRecord& record) {
  for (NFSubRecord NFRecord::*member : kSubRecords) {
    NFSubRecord& subRecord = record.*member;
    subRecord.header.type = &kSubRecordType;
    // Points back to the record that contains the sub-record, so it holds only while that record
    // exists.
    subRecord.header.owner = &record.header;
    N_CHECK(nbase::ListInit(subRecord.Minutiae));
    N_CHECK(nbase::ListInit(subRecord.MinutiaeNeighbors));
  }
  N_CHECK(nbase::ListInit(record.Cores));
  N_CHECK(nbase::ListInit(record.Deltas));
  N_CHECK(nbase::ListInit(record.DoubleCores));
  return N_OK;
}

}  // namespace

HNType NFSubRecordTypeOf() { return &kSubRecordType; }

NResult CreateFingerRecord(bool isPalm, uint16_t width, uint16_t height, uint16_t horzResolution,
                           uint16_t vertResolution, NUInt flags, HNObject* pHRecord) {
  *pHRecord = nullptr;
  HNObject hRecord = nullptr;
  N_CHECK(NObjectCreate(NFRecordTypeOf(), &hRecord));
  NFRecord* pRecord = AsFingerRecord(hRecord);
  const NResult result = InitLists(*pRecord);
  if (NFailed(result)) {
    NObjectFree(hRecord);
    return nbase::PassUp(result);
  }
  // The kind must be set before the reset, which asks IsPalmRecord and keeps the answer.
  pRecord->ImpressionType = isPalm ? kFirstPalmImpressionType : 0;
  ResetFingerRecord(*pRecord);
  pRecord->IsLoadable = (flags & NFR_FLAG_LOADABLE) != 0;
  pRecord->HasNeighborGeometry = (flags & N_FLAG_RELOADABLE) != 0;
  // The size and resolution come after the reset, which would set them back to 1.
  pRecord->Width = width;
  pRecord->Height = height;
  pRecord->HorzResolution = horzResolution;
  pRecord->VertResolution = vertResolution;
  *pHRecord = hRecord;
  return N_OK;
}

void ResetSubRecord(NFSubRecord& subRecord, NInt ridgeCountsType) {
  subRecord.IsParsed = NTrue;
  subRecord.G = 255;
  subRecord.Minutiae.Count = 0;
  // With no minutiae the empty neighbor list is already correct, so it counts as valid.
  subRecord.NeighborsValid = NTrue;
  subRecord.NeighborsRidgeCountsType = ridgeCountsType;
  subRecord.MinutiaeNeighbors.Count = 0;
  // A rebuild put off earlier would refer to minutiae that have just been dropped.
  ForgetDeferredNeighborRebuild(subRecord);
}

void ResetFingerRecord(NFRecord& record) {
  // Must be read before ImpressionType is overwritten below.
  const bool isPalm = IsPalmRecord(record);
  record.Width = 1;
  record.Height = 1;
  record.HorzResolution = 1;
  record.VertResolution = 1;
  record.Quality = 255;
  record.G = 255;
  record.ImpressionType = isPalm ? kFirstPalmImpressionType : 0;
  record.Position = isPalm ? kPalmFirstPosition : 0;
  record.PatternClass = 0;
  record.CbeffProductType = 0;
  record.SubRecordMask = 0;
  record.RidgeCountsType = 0;
  record.MinutiaFormat = 0;
  for (NFSubRecord NFRecord::*member : kSubRecords) ResetSubRecord(record.*member, 0);
  record.Cores.Count = 0;
  record.Deltas.Count = 0;
  record.DoubleCores.Count = 0;
  // The grid becomes empty but its block stays, so ProvideBlockOrientations may use it again.
  record.BoWidth = 0;
  record.BoHeight = 0;
}

// Stops at the first failure, leaving the sub-records before it updated.
NResult UpdateFingerRecord(NFRecord& record) {
  for (NFSubRecord NFRecord::*member : kSubRecords) N_CHECK(UpdateSubRecord(record.*member));
  return N_OK;
}

NResult ProvideBlockOrientations(NFRecord& record, NInt boWidth, NInt boHeight, bool reload) {
  // One byte per grid cell: 10 by 12 needs 120. For a reload the largest grid is allocated at
  // once, so later loads of any size up to that fit the same block.
  const NInt needed = reload ? kMaxBlockGridSide * kMaxBlockGridSide : boWidth * boHeight;
  // Only the block the record allocated has a known size: one that the
  // extractor put in its place may be smaller than the grid.
  const bool reusable = record.BlockOrientations != nullptr &&
                        record.BlockOrientations == record.OwnBlockOrientations &&
                        record.OwnBlockOrientationsCapacity >= needed;
  if (!reusable) {
    void* block = nullptr;
    N_CHECK(NAlloc(static_cast<NSizeType>(needed), &block));
    // Freed only after the new allocation has succeeded, so a failure leaves the old block and
    // grid size in place. The old contents are not carried over.
    NFree(record.BlockOrientations);
    record.BlockOrientations = static_cast<NByte*>(block);
    record.OwnBlockOrientations = record.BlockOrientations;
    record.OwnBlockOrientationsCapacity = needed;
  }
  record.BoWidth = boWidth;
  record.BoHeight = boHeight;
  return N_OK;
}

}  // namespace nrec

HNType NFRecordTypeOf(void) { return &nrec::kFingerRecordType; }

#if defined(GLIMRA_TEST_SEAMS)
// Gives tests direct access to ProvideBlockOrientations. Any reload value other than NFalse counts
// as true.
NResult NTestNFRecordProvideBlockOrientations(HNObject hRecord, NInt boWidth, NInt boHeight,
                                              NBool reload) {
  return nrec::ProvideBlockOrientations(*nrec::AsFingerRecord(hRecord), boWidth, boHeight,
                                        reload != NFalse);
}
#endif
