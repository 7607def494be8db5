// The NLRecord exports. Each clears the thread's error record first, except
// the load and the quality reader, which keep it when they succeed.
#include "common/RecordExports.h"
#include "common/RecordFields.h"
#include "face/FaceRecord.h"

using FaceRecordExports = nrec::RecordExports<nrec::FaceRecordKind>;

// Builds a new record from stored bytes. The flags are passed on here, unlike in
// NLRecordLoadFromMemory, because a record's storage is chosen when it is created.
NResult NLRecordCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                 NLRecordInfo* pInfo, HNLRecord* pHRecord) {
  return FaceRecordExports::CreateFromMemory(pBuffer, bufferSize, flags, pInfo, pHRecord);
}

// Refills an existing record. The unnamed flags argument is accepted and ignored.
NResult NLRecordLoadFromMemory(HNLRecord hRecord, const void* pBuffer, NSizeType bufferSize, NUInt,
                               NLRecordInfo* pInfo) {
  return FaceRecordExports::LoadFromMemory(hRecord, pBuffer, bufferSize, pInfo);
}

NResult NLRecordCheck(const void* pBuffer, NSizeType bufferSize) {
  return FaceRecordExports::Check(pBuffer, bufferSize);
}

NResult NLRecordClone(HNLRecord hRecord, HNLRecord* pHClonedRecord) {
  return FaceRecordExports::Clone(hRecord, pHClonedRecord);
}

NResult NLRecordGetSize(HNLRecord hRecord, NUInt flags, NSizeType* pSize) {
  return FaceRecordExports::GetSize(hRecord, flags, pSize);
}

NResult NLRecordSaveToMemory(HNLRecord hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                             NSizeType* pSize) {
  return FaceRecordExports::SaveToMemory(hRecord, pBuffer, bufferSize, flags, pSize);
}

// A record info holds nothing that the library allocated.
void NLRecordInfoDispose(NLRecordInfo*) {}

// The reset comes before the null test, so an error raised by that test is not wiped again.
NResult NLRecordCreate(NUInt flags, HNLRecord* pHRecord) {
  NErrorReset();
  N_CHECK_NOT_NULL(pHRecord);
  return nrec::CreateFaceRecord(flags, pHRecord);
}

// Only the reset happens here; the handle, the count and the output pointer reach CopyFaceRecord
// just as the caller gave them.
NResult NLRecordCreateFromNLRecord(HNLRecord hRecord, NInt leaveSubrecordCount,
                                   HNLRecord* pHClonedRecord) {
  NErrorReset();
  return nrec::CopyFaceRecord(hRecord, leaveSubrecordCount, pHClonedRecord);
}

// The field is chosen by a member pointer, so the getters share one helper and differ only in the
// field and the type of pValue.
NResult NLRecordGetQuality(HNLRecord hRecord, NByte* pValue) {
  return nrec::GetRecordField(hRecord, NLRecordTypeOf(), &NLRecord::Quality, pValue,
                              u"pValue is NULL");
}

NResult NLRecordSetQuality(HNLRecord hRecord, NByte value) {
  return nrec::SetRecordField(hRecord, NLRecordTypeOf(), &NLRecord::Quality, value);
}

NResult NLRecordGetCbeffProductType(HNLRecord hRecord, uint16_t* pValue) {
  return nrec::GetRecordField(hRecord, NLRecordTypeOf(), &NLRecord::CbeffProductType, pValue,
                              u"pValue is NULL");
}

NResult NLRecordSetCbeffProductType(HNLRecord hRecord, uint16_t value) {
  return nrec::SetRecordField(hRecord, NLRecordTypeOf(), &NLRecord::CbeffProductType, value);
}

// Calling NErrorReset here, as the product type reader does, would wipe an earlier error on
// success. A 3.0 record has no quality and gives 255.
NResult NLRecordGetQualityMem(const void* pBuffer, NSizeType bufferSize, NByte* pValue) {
  return nrec::GetFaceQualityMem(pBuffer, bufferSize, pValue);
}

// Records older than 3.2 give 0 with N_OK, so a caller cannot tell a missing product type from a
// stored 0.
NResult NLRecordGetCbeffProductTypeMem(const void* pBuffer, NSizeType bufferSize,
                                       uint16_t* pValue) {
  NErrorReset();
  return nrec::GetFaceCbeffProductTypeMem(pBuffer, bufferSize, pValue);
}
