// The NLRecord exports. Each clears the thread's error record first, except
// the load and the quality reader, which keep it when they succeed.
#include "FaceRecord.h"
#include "NErrors.h"
#include "NObjectHelpers.h"

using nrec::AsFaceRecord;

// The output pointer is tested before a record is made, so a call with a NULL output fails with
// nothing allocated.
NResult NLRecordCreate(NUInt flags, HNLRecord* pHRecord) {
  NErrorReset();
  N_CHECK_NOT_NULL(pHRecord);
  return nrec::CreateFaceRecord(flags, pHRecord);
}

NResult NLRecordCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                 NLRecordInfo* pInfo, HNLRecord* pHRecord) {
  NErrorReset();
  return nrec::CreateFaceRecordFromMemory(pBuffer, bufferSize, flags, pInfo, pHRecord);
}

// The flags are taken for the sake of the signature and have no effect: only the record, the
// buffer and pInfo reach the loader.
NResult NLRecordLoadFromMemory(HNLRecord hRecord, const void* pBuffer, NSizeType bufferSize,
                               NUInt /*flags*/, NLRecordInfo* pInfo) {
  return nrec::LoadFaceRecord(hRecord, pBuffer, bufferSize, pInfo);
}

NResult NLRecordCheck(const void* pBuffer, NSizeType bufferSize) {
  NErrorReset();
  return nrec::CheckFaceRecord(pBuffer, bufferSize);
}

NResult NLRecordCreateFromNLRecord(HNLRecord hRecord, NInt leaveSubrecordCount,
                                   HNLRecord* pHClonedRecord) {
  NErrorReset();
  return nrec::CopyFaceRecord(hRecord, leaveSubrecordCount, pHClonedRecord);
}

NResult NLRecordClone(HNLRecord hRecord, HNLRecord* pHClonedRecord) {
  NErrorReset();
  return nrec::CloneFaceRecord(hRecord, pHClonedRecord);
}

// A size query is a save with a NULL buffer of size 0, so both calls share one path and one set of
// checks. The error record is cleared inside NLRecordSaveToMemory, which is why no reset stands
// here.
NResult NLRecordGetSize(HNLRecord hRecord, NUInt flags, NSizeType* pSize) {
  return NLRecordSaveToMemory(hRecord, nullptr, 0, flags, pSize);
}

NResult NLRecordSaveToMemory(HNLRecord hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                             NSizeType* pSize) {
  NErrorReset();
  return nrec::SaveFaceRecord(hRecord, pBuffer, bufferSize, flags, pSize);
}

NResult NLRecordGetQuality(HNLRecord hRecord, NByte* pValue) {
  NErrorReset();
  // The type test has to come before AsFaceRecord, which takes the handle as the address of an
  // NLRecord. When the handle and pValue are both wrong, the handle is the one reported.
  N_CHECK_HANDLE(hRecord, NLRecordTypeOf());
  N_CHECK_NOT_NULL(pValue);
  *pValue = AsFaceRecord(hRecord)->Quality;
  return N_OK;
}

NResult NLRecordSetQuality(HNLRecord hRecord, NByte value) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NLRecordTypeOf());
  // Every byte value is stored as given, including 255 for unknown; there is no range to check.
  AsFaceRecord(hRecord)->Quality = value;
  return N_OK;
}

NResult NLRecordGetCbeffProductType(HNLRecord hRecord, uint16_t* pValue) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NLRecordTypeOf());
  N_CHECK_NOT_NULL(pValue);
  *pValue = AsFaceRecord(hRecord)->CbeffProductType;
  return N_OK;
}

NResult NLRecordSetCbeffProductType(HNLRecord hRecord, uint16_t value) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NLRecordTypeOf());
  AsFaceRecord(hRecord)->CbeffProductType = value;
  return N_OK;
}

NResult NLRecordGetQualityMem(const void* pBuffer, NSizeType bufferSize, NByte* pValue) {
  return nrec::GetFaceQualityMem(pBuffer, bufferSize, pValue);
}

NResult NLRecordGetCbeffProductTypeMem(const void* pBuffer, NSizeType bufferSize,
                                       uint16_t* pValue) {
  NErrorReset();
  return nrec::GetFaceCbeffProductTypeMem(pBuffer, bufferSize, pValue);
}

// Does nothing and never reads its argument, so NULL is accepted and the caller's structure stays
// as it was.
void NLRecordInfoDispose(NLRecordInfo*) {}
