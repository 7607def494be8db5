// The face record object (NLRecord) and its stored form "NLR".
#pragma once

#include "NLRecord.h"
#include "biorecords/NRecordLayouts.h"
#include "common/RecordLoading.h"
#include "common/StoredHeader.h"

namespace nrec {

inline constexpr RecordHeaderKind kFaceRecordHeader = {{'N', 'L', 'R'}, 3, 15, 4};

inline NLRecord* AsFaceRecord(HNObject hRecord) { return reinterpret_cast<NLRecord*>(hRecord); }

// A new empty record; the handle is NULL on failure.
NResult CreateFaceRecord(NUInt flags, HNObject* pHRecord);

// The operations below check their arguments as the exports define; none
// clears the thread's error record.
NResult CopyFaceRecord(HNObject hRecord, NInt leaveSubrecordCount, HNObject* pHClonedRecord);
NResult CloneFaceRecord(HNObject hRecord, HNObject* pHClonedRecord);
NResult CreateFaceRecordFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                   NLRecordInfo* pInfo, HNObject* pHRecord);
NResult LoadFaceRecord(HNObject hRecord, const void* pBuffer, NSizeType bufferSize,
                       NLRecordInfo* pInfo);
NResult CheckFaceRecord(const void* pBuffer, NSizeType bufferSize);
NResult SaveFaceRecord(HNObject hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                       NSizeType* pSize);
NResult GetFaceQualityMem(const void* pBuffer, NSizeType bufferSize, NByte* pValue);
NResult GetFaceCbeffProductTypeMem(const void* pBuffer, NSizeType bufferSize, uint16_t* pValue);

// The face record's operations, as the shared record and template code
// calls them.
struct FaceRecordKind {
  using Info = NLRecordInfo;
  static constexpr auto CreateFromMemory = CreateFaceRecordFromMemory;
  static constexpr auto Load = LoadFaceRecord;
  static constexpr auto Check = CheckFaceRecord;
  static constexpr auto Clone = CloneFaceRecord;
  static constexpr auto Save = SaveFaceRecord;
};

}  // namespace nrec
