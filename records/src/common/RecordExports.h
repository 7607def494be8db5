// The exports that the face and iris record kinds share, defined once:
// NREC_RECORD_EXPORTS(NLRecord, FaceRecordKind) defines
// NLRecordCreateFromMemory, NLRecordLoadFromMemory, NLRecordCheck,
// NLRecordClone, NLRecordGetSize, NLRecordSaveToMemory and
// NLRecordInfoDispose over the kind's operations:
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

#define NREC_RECORD_EXPORTS(Prefix, Kind)                                                          \
  NResult Prefix##CreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,         \
                                   Kind::Info* pInfo, HNObject* pHRecord) {                        \
    NErrorReset();                                                                                 \
    return Kind::CreateFromMemory(pBuffer, bufferSize, flags, pInfo, pHRecord);                    \
  }                                                                                                \
  NResult Prefix##LoadFromMemory(HNObject hRecord, const void* pBuffer, NSizeType bufferSize,      \
                                 NUInt, Kind::Info* pInfo) {                                       \
    return Kind::Load(hRecord, pBuffer, bufferSize, pInfo);                                        \
  }                                                                                                \
  NResult Prefix##Check(const void* pBuffer, NSizeType bufferSize) {                               \
    NErrorReset();                                                                                 \
    return Kind::Check(pBuffer, bufferSize);                                                       \
  }                                                                                                \
  NResult Prefix##Clone(HNObject hRecord, HNObject* pHClonedRecord) {                              \
    NErrorReset();                                                                                 \
    return Kind::Clone(hRecord, pHClonedRecord);                                                   \
  }                                                                                                \
  NResult Prefix##GetSize(HNObject hRecord, NUInt flags, NSizeType* pSize) {                       \
    return Prefix##SaveToMemory(hRecord, nullptr, 0, flags, pSize);                                \
  }                                                                                                \
  NResult Prefix##SaveToMemory(HNObject hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags, \
                               NSizeType* pSize) {                                                 \
    NErrorReset();                                                                                 \
    return Kind::Save(hRecord, pBuffer, bufferSize, flags, pSize);                                 \
  }                                                                                                \
  void Prefix##InfoDispose(Kind::Info*) {}
