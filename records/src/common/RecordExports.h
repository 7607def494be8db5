// What the exports that the face and iris record kinds share do, written
// once: each record kind's exports file defines NLRecordCreateFromMemory,
// NERecordCheck and the others by name as one-line forwards to
// RecordExports<Kind>. The kind gives its operations:
//
//   using Info;                              the kind's record info
//   static constexpr NResult (*CreateFromMemory)(const void*, NSizeType,
//                                NUInt flags, Info*, HNObject*);
//   static constexpr NResult (*Load)(HNObject, const void*, NSizeType, Info*);
//   static constexpr NResult (*Check)(const void*, NSizeType);
//   static constexpr NResult (*Clone)(HNObject, HNObject*);
//   static constexpr NResult (*Save)(HNObject, void*, NSizeType, NUInt flags,
//                                    NSizeType*);
//
// Every export clears the thread's error record first, except the load,
// which keeps it when it succeeds. The load's flags play no part: a record's
// behaviour is fixed by the flags it was created with.
#pragma once

#include "NErrors.h"
#include "NObject.h"

namespace nrec {

template <typename Kind>
struct RecordExports {
  using Info = typename Kind::Info;

  static NResult CreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                  Info* pInfo, HNObject* pHRecord) {
    NErrorReset();
    return Kind::CreateFromMemory(pBuffer, bufferSize, flags, pInfo, pHRecord);
  }
  static NResult LoadFromMemory(HNObject hRecord, const void* pBuffer, NSizeType bufferSize,
                                Info* pInfo) {
    return Kind::Load(hRecord, pBuffer, bufferSize, pInfo);
  }
  static NResult Check(const void* pBuffer, NSizeType bufferSize) {
    NErrorReset();
    return Kind::Check(pBuffer, bufferSize);
  }
  static NResult Clone(HNObject hRecord, HNObject* pHClonedRecord) {
    NErrorReset();
    return Kind::Clone(hRecord, pHClonedRecord);
  }
  static NResult GetSize(HNObject hRecord, NUInt flags, NSizeType* pSize) {
    return SaveToMemory(hRecord, nullptr, 0, flags, pSize);
  }
  static NResult SaveToMemory(HNObject hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                              NSizeType* pSize) {
    NErrorReset();
    return Kind::Save(hRecord, pBuffer, bufferSize, flags, pSize);
  }
};

}  // namespace nrec
