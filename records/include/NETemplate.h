// Iris templates: an ordered list of iris records, stored as the container
// "NET" (a 10-byte header, then the records' stored forms back to back).
// Wherever a stored iris template is read, a bare stored iris record counts
// as a template of one record.
#pragma once

#include "NERecord.h"
#include "NRecordsDefs.h"

typedef HNObject HNETemplate;

// What a read found: the container header (zeros for a bare record) and one
// record info per record read, allocated by the library and released by
// NETemplateInfoDispose.
typedef struct NETemplateInfo_ {
  NByte Major;
  NByte Minor;
  NUInt Size;
  NByte HeaderSize;
  NInt RecordCount;
  NERecordInfo* RecordInfos;
} NETemplateInfo;

NREC_API HNType NETemplateTypeOf(void);
NREC_API NResult NETemplateCreate(HNETemplate* pHTemplate);
NREC_API NResult NETemplateCreateEx(NUInt flags, HNETemplate* pHTemplate);
NREC_API NResult NETemplateCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                            NETemplateInfo* pInfo, HNETemplate* pHTemplate);
NREC_API NResult NETemplateCheck(const void* pBuffer, NSizeType bufferSize);
NREC_API NResult NETemplateGetRecordCount(HNETemplate hTemplate, NInt* pValue);
// The returned handle is borrowed from the template.
NREC_API NResult NETemplateGetRecord(HNETemplate hTemplate, NInt index, HNERecord* pHRecord);
NREC_API NResult NETemplateGetRecordCapacity(HNETemplate hTemplate, NInt* pValue);
NREC_API NResult NETemplateSetRecordCapacity(HNETemplate hTemplate, NInt value);
// The AddRecord calls below add a record that the template owns and frees
// with itself: the handle they give out in *pHRecord is borrowed from the
// template (NObjectFree of it does nothing) and lives until the record is
// removed or the template freed. AddRecordCopy adds a copy: the record
// passed in stays the caller's.
NREC_API NResult NETemplateAddRecord(HNETemplate hTemplate, uint16_t width, uint16_t height,
                                     NUInt flags, HNERecord* pHRecord);
NREC_API NResult NETemplateAddRecordFromMemory(HNETemplate hTemplate, const void* pBuffer,
                                               NSizeType bufferSize, NUInt flags,
                                               HNERecord* pHRecord);
NREC_API NResult NETemplateAddRecordCopy(HNETemplate hTemplate, HNERecord hRecord,
                                         HNERecord* pHRecord);
NREC_API NResult NETemplateRemoveRecord(HNETemplate hTemplate, NInt index);
NREC_API NResult NETemplateClearRecords(HNETemplate hTemplate);
NREC_API NResult NETemplateClone(HNETemplate hTemplate, HNETemplate* pHClonedTemplate);
NREC_API NResult NETemplateGetSize(HNETemplate hTemplate, NUInt flags, NSizeType* pSize);
// With pBuffer NULL and bufferSize 0, only stores the size in pSize.
NREC_API NResult NETemplateSaveToMemory(HNETemplate hTemplate, void* pBuffer, NSizeType bufferSize,
                                        NUInt flags, NSizeType* pSize);

// The container on raw buffers, without objects.
NREC_API NResult NETemplateCalculateSize(NInt recordCount, const NSizeType* arRecordSizes,
                                         NSizeType* pSize);
NREC_API NResult NETemplatePack(NInt recordCount, const void* const* arPRecords,
                                const NSizeType* arRecordSizes, void* pBuffer, NSizeType bufferSize,
                                NSizeType* pSize);
// Every output may be NULL. The record arrays receive, per record, a pointer
// into pBuffer and its stored size; with both NULL only the header is read,
// so a first call learns the count that sizes the arrays of a second one.
// Keeps the thread's error record when it succeeds.
NREC_API NResult NETemplateUnpack(const void* pBuffer, NSizeType bufferSize, NByte* pMajor,
                                  NByte* pMinor, NSizeType* pSize, NByte* pHeaderSize,
                                  NInt* pRecordCount, const void** arRecords,
                                  NSizeType* arRecordSizes);
NREC_API NResult NETemplateGetRecordCountMem(const void* pBuffer, NSizeType bufferSize,
                                             NInt* pValue);
NREC_API void NETemplateInfoDispose(NETemplateInfo* pInfo);
