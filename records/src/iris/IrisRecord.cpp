/*
 * Creates, clones and disposes of iris record objects. A record owns its feature list, and it owns
 * the data of the features too unless ReferencesBuffer is set; disposal goes by that flag. Cloning
 * starts from a newly created record that owns its data, copies the header fields into it and then
 * gives each feature its own copy of the bytes. A clone that fails midway is freed, and the
 * caller's handle goes back to NULL.
 */
#include "iris/IrisRecord.h"

#include <cstring>

#include "NMemory.h"
#include "nbase/NObjectHelpers.h"
#include "common/ObjectType.h"
#include "common/RecordsTexts.h"

namespace nrec {

namespace {

// The feature data goes first, since the list items hold the only pointers to it used here, then
// the list, then the instance. With ReferencesBuffer set the data belongs to someone else's buffer
// and must not be freed.
void DisposeIrisRecord(HNObject hRecord) {
  NERecord* pRecord = AsIrisRecord(hRecord);
  if (!pRecord->ReferencesBuffer) {
    for (NInt i = 0; i < pRecord->Features.Count; ++i) NFree(pRecord->Features.Items[i].Data);
  }
  nbase::ListFree(pRecord->Features);
  NObjectFreeInstance(hRecord);
}

constexpr NType kIrisRecordType = ObjectType(u"NERecord", sizeof(NERecord), DisposeIrisRecord);

// ReferencesBuffer is left out on purpose of ownership: the clone gets its own feature data and
// has to free it. The boxes and the extra block are copied only when marked present.
void CopyHeaderFields(const NERecord* pRecord, NERecord* pClonedRecord) {
  pClonedRecord->IsReloadable = pRecord->IsReloadable;
  pClonedRecord->Width = pRecord->Width;
  pClonedRecord->Height = pRecord->Height;
  pClonedRecord->Quality = pRecord->Quality;
  pClonedRecord->CbeffProductType = pRecord->CbeffProductType;
  pClonedRecord->Position = pRecord->Position;
  pClonedRecord->FirstBoxPresent = pRecord->FirstBoxPresent;
  if (pRecord->FirstBoxPresent) pClonedRecord->FirstBox = pRecord->FirstBox;
  pClonedRecord->SecondBoxPresent = pRecord->SecondBoxPresent;
  if (pRecord->SecondBoxPresent) pClonedRecord->SecondBox = pRecord->SecondBox;
  pClonedRecord->ExtraBlockPresent = pRecord->ExtraBlockPresent;
  if (pRecord->ExtraBlockPresent) {
    std::memcpy(pClonedRecord->ExtraBlock, pRecord->ExtraBlock, sizeof(pRecord->ExtraBlock));
  }
}

// Fresh data for every feature of the source.
NResult CopyFeatures(const NERecord* pRecord, NERecord* pClonedRecord) {
  N_CHECK(nbase::ListEnsureCapacity(pClonedRecord->Features, pRecord->Features.Count));
  for (NInt i = 0; i < pRecord->Features.Count; ++i) {
    const NEFeature& source = pRecord->Features.Items[i];
    const NSizeType size = NSizeType{source.SizeA} * source.SizeB;
    // A feature of size 0 may have no data; a missing pointer is an error only when there are
    // bytes to copy.
    if (source.Data == nullptr && size != 0) {
      return nbase::Fail(N_E_INVALID_OPERATION, texts::kFeatureDataMissing);
    }
    void* data = nullptr;
    N_CHECK(NAlloc(size, &data));
    if (size != 0) std::memcpy(data, source.Data, size);
    const NEFeature copy = {source.SizeA, source.SizeB, static_cast<NByte*>(data)};
    const NResult added = N_LIST_ADD(pClonedRecord->Features, copy);
    // Until the list has taken the item, nothing else knows of this allocation, so it is freed
    // here. Features added earlier stay in the clone for CloneIrisRecord to release.
    if (NFailed(added)) {
      NFree(data);
      return nbase::PassUp(added);
    }
  }
  return N_OK;
}

}  // namespace

// pHRecord must not be NULL, as it is written at once. The handle is handed out only after the
// feature list is ready.
NResult CreateIrisRecord(uint16_t width, uint16_t height, NUInt flags, HNObject* pHRecord) {
  *pHRecord = nullptr;
  HNObject hRecord = nullptr;
  N_CHECK(NObjectCreate(NERecordTypeOf(), &hRecord));
  NERecord* pRecord = AsIrisRecord(hRecord);
  pRecord->IsReloadable = (flags & N_FLAG_RELOADABLE) != 0;
  pRecord->ReferencesBuffer = (flags & N_FLAG_REFERENCE_BUFFER) != 0;
  pRecord->Width = width;
  pRecord->Height = height;
  pRecord->Quality = 255;
  const NResult result = nbase::ListInit(pRecord->Features);
  if (NFailed(result)) {
    NObjectFree(hRecord);
    return nbase::PassUp(result);
  }
  *pHRecord = hRecord;
  return N_OK;
}

NResult CloneIrisRecord(HNObject hRecord, HNObject* pHClonedRecord) {
  N_CHECK_HANDLE(hRecord, NERecordTypeOf());
  if (pHClonedRecord == nullptr) {
    return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHClonedRecord");
  }
  // The 1 by 1 size is a placeholder that CopyHeaderFields overwrites. Flags of 0 leave
  // ReferencesBuffer false, which the copied feature data relies on.
  N_CHECK(CreateIrisRecord(1, 1, 0, pHClonedRecord));
  const NERecord* pRecord = AsIrisRecord(hRecord);
  NERecord* pClonedRecord = AsIrisRecord(*pHClonedRecord);
  CopyHeaderFields(pRecord, pClonedRecord);
  const NResult result = CopyFeatures(pRecord, pClonedRecord);
  if (NFailed(result)) {
    NObjectFree(*pHClonedRecord);
    *pHClonedRecord = nullptr;
    return nbase::PassUp(result);
  }
  return N_OK;
}

}  // namespace nrec

HNType NERecordTypeOf(void) { return &nrec::kIrisRecordType; }
