// The NLRecord exports. Each clears the thread's error record first, except
// the load and the quality reader, which keep it when they succeed.
#include "common/RecordExports.h"
#include "common/RecordFields.h"
#include "face/FaceRecord.h"

NREC_RECORD_EXPORTS(NLRecord, nrec::FaceRecordKind)

NResult NLRecordCreate(NUInt flags, HNLRecord* pHRecord) {
  NErrorReset();
  N_CHECK_NOT_NULL(pHRecord);
  return nrec::CreateFaceRecord(flags, pHRecord);
}

NResult NLRecordCreateFromNLRecord(HNLRecord hRecord, NInt leaveSubrecordCount,
                                   HNLRecord* pHClonedRecord) {
  NErrorReset();
  return nrec::CopyFaceRecord(hRecord, leaveSubrecordCount, pHClonedRecord);
}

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

NResult NLRecordGetQualityMem(const void* pBuffer, NSizeType bufferSize, NByte* pValue) {
  return nrec::GetFaceQualityMem(pBuffer, bufferSize, pValue);
}

NResult NLRecordGetCbeffProductTypeMem(const void* pBuffer, NSizeType bufferSize,
                                       uint16_t* pValue) {
  NErrorReset();
  return nrec::GetFaceCbeffProductTypeMem(pBuffer, bufferSize, pValue);
}
