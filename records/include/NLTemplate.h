// Face templates: an ordered list of face records, stored as the container
// "NLT" (a 10-byte header, then the records' stored forms back to back).
// Wherever a stored face template is read, a bare stored face record counts
// as a template of one record.
#pragma once

#include "NLRecord.h"
#include "NRecordsDefs.h"

typedef HNObject HNLTemplate;

// What a read found: the container header (zeros for a bare record) and one
// record info per record read, allocated by the library and released by
// NLTemplateInfoDispose.
typedef struct NLTemplateInfo_ {
  NByte Major;
  NByte Minor;
  NUInt Size;
  NByte HeaderSize;
  NInt RecordCount;
  NLRecordInfo* RecordInfos;
} NLTemplateInfo;

NREC_API HNType NLTemplateTypeOf(void);
NREC_API NResult NLTemplateCreate(HNLTemplate* pHTemplate);
NREC_API NResult NLTemplateCreateEx(NUInt flags, HNLTemplate* pHTemplate);
NREC_API NResult NLTemplateCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                            NLTemplateInfo* pInfo, HNLTemplate* pHTemplate);
NREC_API NResult NLTemplateCheck(const void* pBuffer, NSizeType bufferSize);
NREC_API NResult NLTemplateGetRecordCount(HNLTemplate hTemplate, NInt* pValue);
// The returned handle is borrowed from the template.
NREC_API NResult NLTemplateGetRecord(HNLTemplate hTemplate, NInt index, HNLRecord* pHRecord);
NREC_API NResult NLTemplateGetRecordCapacity(HNLTemplate hTemplate, NInt* pValue);
NREC_API NResult NLTemplateSetRecordCapacity(HNLTemplate hTemplate, NInt value);
// The AddRecord calls below add a record that the template owns and frees
// with itself: the handle they give out in *pHRecord is borrowed from the
// template (NObjectFree of it does nothing) and lives until the record is
// removed or the template freed. AddRecordCopy adds a copy: the record
// passed in stays the caller's.
NREC_API NResult NLTemplateAddRecord(HNLTemplate hTemplate, NUInt flags, HNLRecord* pHRecord);
NREC_API NResult NLTemplateAddRecordFromMemory(HNLTemplate hTemplate, const void* pBuffer,
                                               NSizeType bufferSize, NUInt flags,
                                               HNLRecord* pHRecord);
NREC_API NResult NLTemplateAddRecordCopy(HNLTemplate hTemplate, HNLRecord hRecord,
                                         HNLRecord* pHRecord);
NREC_API NResult NLTemplateRemoveRecord(HNLTemplate hTemplate, NInt index);
NREC_API NResult NLTemplateClearRecords(HNLTemplate hTemplate);
NREC_API NResult NLTemplateClone(HNLTemplate hTemplate, HNLTemplate* pHClonedTemplate);
NREC_API NResult NLTemplateGetSize(HNLTemplate hTemplate, NUInt flags, NSizeType* pSize);
// With pBuffer NULL and bufferSize 0, only stores the size in pSize.
NREC_API NResult NLTemplateSaveToMemory(HNLTemplate hTemplate, void* pBuffer, NSizeType bufferSize,
                                        NUInt flags, NSizeType* pSize);

// The container on raw buffers, without objects.
NREC_API NResult NLTemplateCalculateSize(NInt recordCount, const NSizeType* arRecordSizes,
                                         NSizeType* pSize);
NREC_API NResult NLTemplatePack(NInt recordCount, const void* const* arPRecords,
                                const NSizeType* arRecordSizes, void* pBuffer, NSizeType bufferSize,
                                NSizeType* pSize);
// Every output may be NULL. The record arrays receive, per record, a pointer
// into pBuffer and its stored size; with both NULL only the header is read,
// so a first call learns the count that sizes the arrays of a second one.
// Keeps the thread's error record when it succeeds.
NREC_API NResult NLTemplateUnpack(const void* pBuffer, NSizeType bufferSize, NByte* pMajor,
                                  NByte* pMinor, NSizeType* pSize, NByte* pHeaderSize,
                                  NInt* pRecordCount, const void** arRecords,
                                  NSizeType* arRecordSizes);
NREC_API NResult NLTemplateGetRecordCountMem(const void* pBuffer, NSizeType bufferSize,
                                             NInt* pValue);
NREC_API void NLTemplateInfoDispose(NLTemplateInfo* pInfo);
