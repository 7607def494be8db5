// Shared helpers of the records tests: stored forms built byte by byte,
// handles freed at scope end, and exact-size heap copies under which the
// address sanitizer catches any read past the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "BioRecords.h"
#include "NMemory.h"
#include "biorecords/NRecordLayouts.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace recordtest {

// Little-endian stored bytes, written field by field.
class Bytes {
 public:
  Bytes& Text(std::string_view text) {
    data_.insert(data_.end(), text.begin(), text.end());
    return *this;
  }
  Bytes& U8(std::uint32_t value) {
    data_.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  Bytes& U16(std::uint32_t value) { return U8(value).U8(value >> 8); }
  Bytes& U32(std::uint32_t value) { return U16(value).U16(value >> 16); }
  Bytes& Fill(std::size_t count, std::uint8_t value) {
    data_.insert(data_.end(), count, value);
    return *this;
  }
  Bytes& Append(const std::vector<std::uint8_t>& bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  const std::vector<std::uint8_t>& Data() const { return data_; }
  operator const std::vector<std::uint8_t>&() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

// A damaged stored form and what reading it gives.
struct ReadCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  NResult result;
  const char16_t* message;
};

inline std::vector<std::uint8_t> Edited(std::vector<std::uint8_t> bytes, std::size_t offset,
                                        std::uint8_t value) {
  bytes[offset] = value;
  return bytes;
}

inline std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

inline void PutU16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  PutU16(bytes, offset, value);
  PutU16(bytes, offset + 2, value >> 16);
}

// A heap block of exactly the buffer's size, so that one byte too far is a
// sanitizer report rather than a silent read of the vector's spare capacity.
class ExactCopy {
 public:
  explicit ExactCopy(const std::vector<std::uint8_t>& bytes, std::size_t length)
      : data_(new std::uint8_t[length == 0 ? 1 : length]), size_(length) {
    if (length != 0) std::memcpy(data_.get(), bytes.data(), length);
  }
  explicit ExactCopy(const std::vector<std::uint8_t>& bytes) : ExactCopy(bytes, bytes.size()) {}
  const std::uint8_t* Data() const { return data_.get(); }
  NSizeType Size() const { return static_cast<NSizeType>(size_); }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t size_;
};

// Reads every case with a record kind's create-from-memory and check
// operations: each refuses it with the case's code and text and hands out no
// record.
template <typename Info, typename Cases>
void ExpectReadRefusals(NResult (*createFromMemory)(const void*, NSizeType, NUInt, Info*,
                                                    HNObject*),
                        NResult (*check)(const void*, NSizeType), const Cases& cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactCopy buffer(c.bytes);
    HNObject hRecord = reinterpret_cast<HNObject>(&hRecord);
    EXPECT_EQ(createFromMemory(buffer.Data(), buffer.Size(), 0, nullptr, &hRecord), c.result);
    EXPECT_EQ(hRecord, nullptr);
    EXPECT_LAST_ERROR(c.result, c.message, u"");
    EXPECT_EQ(check(buffer.Data(), buffer.Size()), c.result);
  }
}

// Runs an operation with the k-th allocation failing, for k = 1, 2, ...
// until it succeeds; after every failure, check() proves that nothing was
// kept. The leak sanitizer finds anything left behind.
inline void EveryAllocationFails(const std::function<NResult()>& operation,
                                 const std::function<void()>& check) {
  for (NInt k = 1;; ++k) {
    SCOPED_TRACE(k);
    testsupport::FailCoreAllocationAt(k);
    const NResult result = operation();
    testsupport::StopFailingCoreAllocations();
    if (result == 0) {
      EXPECT_GT(k, 1);
      return;
    }
    EXPECT_EQ(result, -4);
    check();
  }
}

struct ObjectFree {
  void operator()(NObject* hObject) const { NObjectFree(hObject); }
};
// Owns a free-standing object handle.
using Object = std::unique_ptr<NObject, ObjectFree>;

template <typename Save>
std::vector<std::uint8_t> SaveWith(HNObject hObject, NUInt flags, Save save) {
  NSizeType size = 0;
  if (save(hObject, nullptr, 0, flags, &size) != 0) return {};
  std::vector<std::uint8_t> bytes(size);
  NSizeType written = 0;
  if (save(hObject, bytes.data(), size, flags, &written) != 0 || written != size) return {};
  return bytes;
}

inline NLRecord* FaceFields(HNObject hRecord) { return reinterpret_cast<NLRecord*>(hRecord); }
inline NERecord* IrisFields(HNObject hRecord) { return reinterpret_cast<NERecord*>(hRecord); }
inline NRecordTemplate* TemplateFields(HNObject hTemplate) {
  return reinterpret_cast<NRecordTemplate*>(hTemplate);
}

// Appends a subrecord block the way the face extractor does: allocated as
// the record allocates its own, filled with value.
inline void AppendSubrecord(HNObject hRecord, std::uint8_t value) {
  NLRecord* pRecord = FaceFields(hRecord);
  const auto size = static_cast<NSizeType>(pRecord->SubrecordSize);
  void* block = nullptr;
  if (pRecord->IsReloadable) {
    NAlignedOffsetAlloc(size, 16, 0, &block);
  } else {
    NAlloc(size, &block);
  }
  std::memset(block, value, size);
  nbase::ListAdd(pRecord->Subrecords, static_cast<NByte*>(block),
                 N_LIST_EXPRESSION((pRecord->Subrecords).Count));
}

// A face record with count subrecords of size bytes, block i filled with
// first + i, as the face extractor leaves it.
inline Object MakeFaceRecord(NInt count, NInt size, std::uint8_t first = 1, NUInt flags = 0) {
  HNObject hRecord = nullptr;
  NLRecordCreate(flags, &hRecord);
  FaceFields(hRecord)->SubrecordSize = size;
  for (NInt i = 0; i < count; ++i) AppendSubrecord(hRecord, static_cast<std::uint8_t>(first + i));
  return Object(hRecord);
}

inline std::vector<std::uint8_t> SaveFace(HNObject hRecord, NUInt flags = 0) {
  return SaveWith(hRecord, flags, NLRecordSaveToMemory);
}

// Appends a feature of sizeA x sizeB bytes, all value, as the iris extractor does.
inline void AppendFeature(HNObject hRecord, std::uint16_t sizeA, std::uint16_t sizeB,
                          std::uint8_t value) {
  NERecord* pRecord = IrisFields(hRecord);
  const NSizeType size = NSizeType{sizeA} * sizeB;
  void* data = nullptr;
  NAlloc(size, &data);
  std::memset(data, value, size);
  nbase::ListAdd(pRecord->Features, NEFeature{sizeA, sizeB, static_cast<NByte*>(data)},
                 N_LIST_EXPRESSION((pRecord->Features).Count));
}

// An iris record as the iris extractor makes it: the full code of 32 rows of
// 64 bytes and the small code of 16 rows of 16 bytes.
inline Object MakeIrisRecord(std::uint8_t fill = 0x5A) {
  HNObject hRecord = nullptr;
  NERecordCreate(640, 480, 0, &hRecord);
  NERecordSetPosition(hRecord, 1);
  NERecordSetQuality(hRecord, 80);
  NERecordSetCbeffProductType(hRecord, 0x0501);
  AppendFeature(hRecord, 64, 32, fill);
  AppendFeature(hRecord, 16, 16, static_cast<std::uint8_t>(fill + 1));
  return Object(hRecord);
}

inline std::vector<std::uint8_t> SaveIris(HNObject hRecord) {
  return SaveWith(hRecord, 0, NERecordSaveToMemory);
}

inline constexpr NSizeType kStoredIrisSize = 2328;

}  // namespace recordtest
