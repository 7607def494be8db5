/*
 * Creates, copies and disposes of face record objects. A clone is a copy that keeps every
 * subrecord: CopyFaceRecord makes an empty record, copies the header fields, then has
 * CopySubrecords fill its list with new blocks. When a step fails, the partly built record is
 * freed and the caller's handle is left NULL.
 */
#include "face/FaceRecord.h"

#include <cstring>

#include "nbase/NObjectHelpers.h"
#include "common/ObjectType.h"
#include "common/RecordsTexts.h"
#include "face/SubrecordBlocks.h"

namespace nrec {

namespace {

void DisposeFaceRecord(HNObject hRecord) {
  NLRecord* pRecord = AsFaceRecord(hRecord);
  // The list holds the pointers to the blocks, so the blocks go first, then the list, and last the
  // instance that contains it.
  ReleaseSubrecords(pRecord);
  nbase::ListFree(pRecord->Subrecords);
  NObjectFreeInstance(hRecord);
}

constexpr NType kFaceRecordType = ObjectType(u"NLRecord", sizeof(NLRecord), DisposeFaceRecord);

// Fresh blocks holding the first count subrecords of the source.
NResult CopySubrecords(const NLRecord* pRecord, NInt count, NLRecord* pClonedRecord) {
  N_CHECK(nbase::ListEnsureCapacity(pClonedRecord->Subrecords, count));
  const auto size = static_cast<NSizeType>(pRecord->SubrecordSize);
  for (NInt i = 0; i < count; ++i) {
    const NByte* source = pRecord->Subrecords.Items[i];
    if (source == nullptr) return nbase::Fail(N_E_INVALID_OPERATION, texts::kSubrecordMissing);
    NByte* block = nullptr;
    N_CHECK(AllocateSubrecordBlock(pClonedRecord, size, &block));
    std::memcpy(block, source, size);
    const NResult added = N_LIST_ADD(pClonedRecord->Subrecords, block);
    // Until it is in the list the block has no other owner, so it is freed here; blocks added
    // earlier go when the caller frees the clone.
    if (NFailed(added)) {
      FreeSubrecordBlock(pClonedRecord, block);
      return nbase::PassUp(added);
    }
  }
  return N_OK;
}

}  // namespace

NResult CreateFaceRecord(NUInt flags, HNObject* pHRecord) {
  *pHRecord = nullptr;
  HNObject hRecord = nullptr;
  N_CHECK(NObjectCreate(NLRecordTypeOf(), &hRecord));
  NLRecord* pRecord = AsFaceRecord(hRecord);
  pRecord->IsReloadable = (flags & N_FLAG_RELOADABLE) != 0;
  pRecord->ReferencesBuffer = (flags & N_FLAG_REFERENCE_BUFFER) != 0;
  pRecord->Quality = 255;
  pRecord->Tag = 1;
  const NResult result = nbase::ListInit(pRecord->Subrecords);
  if (NFailed(result)) {
    NObjectFree(hRecord);
    return nbase::PassUp(result);
  }
  *pHRecord = hRecord;
  return N_OK;
}

NResult CopyFaceRecord(HNObject hRecord, NInt leaveSubrecordCount, HNObject* pHClonedRecord) {
  N_CHECK_HANDLE(hRecord, NLRecordTypeOf());
  N_CHECK_NOT_NULL(pHClonedRecord);
  const NLRecord* pRecord = AsFaceRecord(hRecord);
  // A count equal to the record's is allowed and copies everything. This check also keeps
  // CopySubrecords within the source list.
  if (leaveSubrecordCount > pRecord->Subrecords.Count) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, texts::kSubrecordCountOutOfRange,
                       u"subrecordCount");
  }
  if (leaveSubrecordCount < 0) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, texts::kLeaveSubrecordCountNegative,
                       u"leaveSubrecordCount");
  }
  // Flags 0 leave ReferencesBuffer false, which suits a copy with blocks of its own; IsReloadable
  // is carried over below.
  N_CHECK(CreateFaceRecord(0, pHClonedRecord));
  NLRecord* pClonedRecord = AsFaceRecord(*pHClonedRecord);
  pClonedRecord->Quality = pRecord->Quality;
  pClonedRecord->Tag = pRecord->Tag;
  pClonedRecord->SubrecordSize = pRecord->SubrecordSize;
  pClonedRecord->CbeffProductType = pRecord->CbeffProductType;
  pClonedRecord->IsReloadable = pRecord->IsReloadable;
  const NResult result = CopySubrecords(pRecord, leaveSubrecordCount, pClonedRecord);
  if (NFailed(result)) {
    NObjectFree(*pHClonedRecord);
    *pHClonedRecord = nullptr;
    return nbase::PassUp(result);
  }
  return N_OK;
}

NResult CloneFaceRecord(HNObject hRecord, HNObject* pHClonedRecord) {
  // Checked here as well as in CopyFaceRecord, because the next line reads the count through the
  // handle.
  N_CHECK_HANDLE(hRecord, NLRecordTypeOf());
  return CopyFaceRecord(hRecord, AsFaceRecord(hRecord)->Subrecords.Count, pHClonedRecord);
}

}  // namespace nrec

HNType NLRecordTypeOf(void) { return &nrec::kFaceRecordType; }
