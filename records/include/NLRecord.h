// Face records: the coded features of one face, as an object and as the
// stored form "NLR" (written as version 3.2, read from 3.0 on).
#pragma once

#include "NRecordsDefs.h"

typedef HNObject HNLRecord;

// What a read found in a stored header.
typedef struct NLRecordInfo_ {
  NByte Major;
  NByte Minor;
  NUInt Size;
  NByte HeaderSize;
} NLRecordInfo;

NREC_API HNType NLRecordTypeOf(void);
NREC_API NResult NLRecordCreate(NUInt flags, HNLRecord* pHRecord);
NREC_API NResult NLRecordCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                          NLRecordInfo* pInfo, HNLRecord* pHRecord);
// Refills a record created with N_FLAG_RELOADABLE. Keeps the thread's error
// record when it succeeds.
NREC_API NResult NLRecordLoadFromMemory(HNLRecord hRecord, const void* pBuffer,
                                        NSizeType bufferSize, NUInt flags, NLRecordInfo* pInfo);
NREC_API NResult NLRecordCheck(const void* pBuffer, NSizeType bufferSize);
// A copy that keeps the first leaveSubrecordCount subrecords.
NREC_API NResult NLRecordCreateFromNLRecord(HNLRecord hRecord, NInt leaveSubrecordCount,
                                            HNLRecord* pHClonedRecord);
NREC_API NResult NLRecordClone(HNLRecord hRecord, HNLRecord* pHClonedRecord);
NREC_API NResult NLRecordGetSize(HNLRecord hRecord, NUInt flags, NSizeType* pSize);
// With pBuffer NULL and bufferSize 0, only stores the size in pSize.
NREC_API NResult NLRecordSaveToMemory(HNLRecord hRecord, void* pBuffer, NSizeType bufferSize,
                                      NUInt flags, NSizeType* pSize);
NREC_API NResult NLRecordGetQuality(HNLRecord hRecord, NByte* pValue);
NREC_API NResult NLRecordSetQuality(HNLRecord hRecord, NByte value);
NREC_API NResult NLRecordGetCbeffProductType(HNLRecord hRecord, uint16_t* pValue);
NREC_API NResult NLRecordSetCbeffProductType(HNLRecord hRecord, uint16_t value);
// Single fields read straight from a stored record. The quality reader keeps
// the thread's error record when it succeeds.
NREC_API NResult NLRecordGetQualityMem(const void* pBuffer, NSizeType bufferSize, NByte* pValue);
NREC_API NResult NLRecordGetCbeffProductTypeMem(const void* pBuffer, NSizeType bufferSize,
                                                uint16_t* pValue);
NREC_API void NLRecordInfoDispose(NLRecordInfo* pInfo);
