// Iris records: the features of one iris image, as an object and as the
// stored form "NER" version 1.0.
#pragma once

#include "NRecordsDefs.h"

typedef HNObject HNERecord;

// What a read found in a stored header.
typedef struct NERecordInfo_ {
  NByte Major;
  NByte Minor;
  NUInt Size;
  NByte HeaderSize;
} NERecordInfo;

NREC_API HNType NERecordTypeOf(void);
NREC_API NResult NERecordCreate(uint16_t width, uint16_t height, NUInt flags, HNERecord* pHRecord);
NREC_API NResult NERecordCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                          NERecordInfo* pInfo, HNERecord* pHRecord);
// Refills a record created with N_FLAG_RELOADABLE. Keeps the thread's error
// record when it succeeds.
NREC_API NResult NERecordLoadFromMemory(HNERecord hRecord, const void* pBuffer,
                                        NSizeType bufferSize, NUInt flags, NERecordInfo* pInfo);
NREC_API NResult NERecordCheck(const void* pBuffer, NSizeType bufferSize);
NREC_API NResult NERecordClone(HNERecord hRecord, HNERecord* pHClonedRecord);
NREC_API NResult NERecordGetSize(HNERecord hRecord, NUInt flags, NSizeType* pSize);
// With pBuffer NULL and bufferSize 0, only stores the size in pSize.
NREC_API NResult NERecordSaveToMemory(HNERecord hRecord, void* pBuffer, NSizeType bufferSize,
                                      NUInt flags, NSizeType* pSize);
// The size of a stored record with bodySize bytes after its header.
NREC_API NResult NERecordGetMaxSize(NSizeType bodySize, NSizeType* pSize);
NREC_API NResult NERecordGetWidth(HNERecord hRecord, uint16_t* pValue);
NREC_API NResult NERecordGetHeight(HNERecord hRecord, uint16_t* pValue);
NREC_API NResult NERecordGetPosition(HNERecord hRecord, NInt* pValue);
// Eye position 0, 1 or 2.
NREC_API NResult NERecordSetPosition(HNERecord hRecord, NInt value);
NREC_API NResult NERecordGetQuality(HNERecord hRecord, NByte* pValue);
NREC_API NResult NERecordSetQuality(HNERecord hRecord, NByte value);
NREC_API NResult NERecordGetCbeffProductType(HNERecord hRecord, uint16_t* pValue);
NREC_API NResult NERecordSetCbeffProductType(HNERecord hRecord, uint16_t value);
// Single fields read straight from a stored record; they keep the thread's
// error record when they succeed.
NREC_API NResult NERecordGetWidthMem(const void* pBuffer, NSizeType bufferSize, uint16_t* pValue);
NREC_API NResult NERecordGetHeightMem(const void* pBuffer, NSizeType bufferSize, uint16_t* pValue);
NREC_API NResult NERecordGetPositionMem(const void* pBuffer, NSizeType bufferSize, NInt* pValue);
NREC_API NResult NERecordGetQualityMem(const void* pBuffer, NSizeType bufferSize, NByte* pValue);
NREC_API NResult NERecordGetCbeffProductTypeMem(const void* pBuffer, NSizeType bufferSize,
                                                uint16_t* pValue);
NREC_API void NERecordInfoDispose(NERecordInfo* pInfo);
