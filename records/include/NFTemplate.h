// Finger and palm templates: an ordered list of finger records or of palm
// records, never both, stored as the container "NFT" (fingers) or "NPT"
// (palms): a 10-byte header, then the records' stored forms back to back.
// Wherever a stored finger or palm template is read, a bare stored "NFR"
// record counts as a template of one record of its kind.
#pragma once

#include "NFRecord.h"
#include "NRecordsDefs.h"

typedef HNObject HNFTemplate;

// The most records a finger or palm template holds.
#define NFT_MAX_RECORD_COUNT 255

// What a read found: the container header (zeros for a bare record) and one
// record info per record read, allocated by the library and released by
// NFTemplateInfoDispose. Whether the template is a palm template goes into
// the template object, not here.
typedef struct NFTemplateInfo_ {
  NByte Major;
  NByte Minor;
  NUInt Size;
  NByte HeaderSize;
  NInt RecordCount;
  NFRecordInfo* RecordInfos;
} NFTemplateInfo;

NREC_API HNType NFTemplateTypeOf(void);
// A finger template.
NREC_API NResult NFTemplateCreate(HNFTemplate* pHTemplate);
// A palm template when isPalm is non-zero; the value is kept as given.
NREC_API NResult NFTemplateCreateEx(NBool isPalm, NUInt flags, HNFTemplate* pHTemplate);
// The template is a palm template when the stored form is "NPT" or a bare
// palm record.
NREC_API NResult NFTemplateCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                            NFTemplateInfo* pInfo, HNFTemplate* pHTemplate);
NREC_API NResult NFTemplateCheck(const void* pBuffer, NSizeType bufferSize);
NREC_API NResult NFTemplateIsPalm(HNFTemplate hTemplate, NBool* pValue);
NREC_API NResult NFTemplateGetRecordCount(HNFTemplate hTemplate, NInt* pValue);
// The returned handle is borrowed from the template.
NREC_API NResult NFTemplateGetRecord(HNFTemplate hTemplate, NInt index, HNFRecord* pHRecord);
NREC_API NResult NFTemplateGetRecordCapacity(HNFTemplate hTemplate, NInt* pValue);
NREC_API NResult NFTemplateSetRecordCapacity(HNFTemplate hTemplate, NInt value);
// The AddRecord calls below add a record that the template owns and frees
// with itself: the handle they give out in *pHRecord is borrowed from the
// template (NObjectFree of it does nothing) and lives until the record is
// removed or the template freed. AddRecordCopy adds a copy: the record
// passed in stays the caller's.
// A new empty record of the template's kind.
NREC_API NResult NFTemplateAddRecord(HNFTemplate hTemplate, uint16_t width, uint16_t height,
                                     uint16_t horzResolution, uint16_t vertResolution, NUInt flags,
                                     HNFRecord* pHRecord);
// A record of the other kind than the template's is refused.
NREC_API NResult NFTemplateAddRecordFromMemory(HNFTemplate hTemplate, const void* pBuffer,
                                               NSizeType bufferSize, NUInt flags,
                                               HNFRecord* pHRecord);
NREC_API NResult NFTemplateAddRecordCopy(HNFTemplate hTemplate, HNFRecord hRecord,
                                         HNFRecord* pHRecord);
NREC_API NResult NFTemplateRemoveRecord(HNFTemplate hTemplate, NInt index);
NREC_API NResult NFTemplateClearRecords(HNFTemplate hTemplate);
NREC_API NResult NFTemplateClone(HNFTemplate hTemplate, HNFTemplate* pHClonedTemplate);
NREC_API NResult NFTemplateGetSize(HNFTemplate hTemplate, NUInt flags, NSizeType* pSize);
// With pBuffer NULL and bufferSize 0, only stores the size in pSize. Bits 28
// to 31 of flags choose the records' stored version.
NREC_API NResult NFTemplateSaveToMemory(HNFTemplate hTemplate, void* pBuffer, NSizeType bufferSize,
                                        NUInt flags, NSizeType* pSize);

// The container on raw buffers, without objects.
NREC_API NResult NFTemplateCalculateSize(NBool isPalm, NInt recordCount,
                                         const NSizeType* arRecordSizes, NSizeType* pSize);
// Writes "NPT" when isPalm is non-zero, else "NFT"; every record must be of
// that kind.
NREC_API NResult NFTemplatePack(NBool isPalm, NInt recordCount, const void* const* arPRecords,
                                const NSizeType* arRecordSizes, void* pBuffer, NSizeType bufferSize,
                                NSizeType* pSize);
// Every output may be NULL. The record arrays receive, per record, a pointer
// into pBuffer and its stored size; with both NULL only the header is read,
// so a first call learns the count that sizes the arrays of a second one.
// Keeps the thread's error record when it succeeds.
NREC_API NResult NFTemplateUnpack(const void* pBuffer, NSizeType bufferSize, NBool* pIsPalm,
                                  NByte* pMajor, NByte* pMinor, NSizeType* pSize,
                                  NByte* pHeaderSize, NInt* pRecordCount, const void** arRecords,
                                  NSizeType* arRecordSizes);
NREC_API NResult NFTemplateIsPalmMem(const void* pBuffer, NSizeType bufferSize, NBool* pValue);
NREC_API NResult NFTemplateGetRecordCountMem(const void* pBuffer, NSizeType bufferSize,
                                             NInt* pValue);
NREC_API void NFTemplateInfoDispose(NFTemplateInfo* pInfo);
