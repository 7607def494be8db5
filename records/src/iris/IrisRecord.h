// The iris record object (NERecord) and its stored form "NER".
#pragma once

#include "NERecord.h"
#include "biorecords/NRecordLayouts.h"
#include "common/RecordLoading.h"
#include "common/StoredHeader.h"

namespace nrec {

inline constexpr RecordHeaderKind kIrisRecordHeader = {{'N', 'E', 'R'}, 1, 16, 2};

inline NERecord* AsIrisRecord(HNObject hRecord) { return reinterpret_cast<NERecord*>(hRecord); }

// A new record without features; the handle is NULL on failure.
NResult CreateIrisRecord(uint16_t width, uint16_t height, NUInt flags, HNObject* pHRecord);

// The operations below check their arguments as the exports define; none
// clears the thread's error record.
NResult CloneIrisRecord(HNObject hRecord, HNObject* pHClonedRecord);
NResult CreateIrisRecordFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                   NERecordInfo* pInfo, HNObject* pHRecord);
NResult LoadIrisRecord(HNObject hRecord, const void* pBuffer, NSizeType bufferSize,
                       NERecordInfo* pInfo);
NResult CheckIrisRecord(const void* pBuffer, NSizeType bufferSize);
// The flags play no part in the iris record's stored form.
NResult SaveIrisRecord(HNObject hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                       NSizeType* pSize);

// The iris record's operations, as the shared record and template code
// calls them.
struct IrisRecordKind {
  using Info = NERecordInfo;
  static constexpr auto CreateFromMemory = CreateIrisRecordFromMemory;
  static constexpr auto Load = LoadIrisRecord;
  static constexpr auto Check = CheckIrisRecord;
  static constexpr auto Clone = CloneIrisRecord;
  static constexpr auto Save = SaveIrisRecord;
};

// A field read straight from a stored record at its offset; the caller has
// checked pValue.
template <typename T>
NResult GetIrisFieldMem(const void* pBuffer, NSizeType bufferSize, std::uint64_t offset, T* pValue);

inline constexpr std::uint64_t kIrisWidthOffset = 7;
inline constexpr std::uint64_t kIrisHeightOffset = 9;
inline constexpr std::uint64_t kIrisPositionOffset = 11;
inline constexpr std::uint64_t kIrisQualityOffset = 12;
inline constexpr std::uint64_t kIrisProductTypeOffset = 13;

}  // namespace nrec
