// The stored face record "NLR": written as version 3.2, read from 3.0 on.
//
//   offset  3.0                  3.1                  3.2
//   9       SubrecordSize (4)    Quality              Quality
//   10                           subrecord count      subrecord count
//   11                           Tag                  Tag
//   12                           SubrecordSize (4)    SubrecordSize (4)
//   13      subrecord count
//   14      Tag
//   16                                                CbeffProductType (2)
//
// The blocks follow at the stored header size, back to back.
#include <algorithm>
#include <cstring>

#include "bytes/ByteCursor.h"
#include "nbase/NCheck.h"
#include "nbase/NObjectHelpers.h"
#include "common/RecordsTexts.h"
#include "face/FaceRecord.h"
#include "face/SubrecordBlocks.h"

namespace nrec {

namespace {

// The first byte after the part all versions share: signature (3), version (1), record size (4)
// and header size (1) make 9.
constexpr std::uint64_t kFieldsOffset = 9;
constexpr std::uint64_t kProductTypeOffset = 16;
// The major version sits in the high four bits and the minor in the low four.
constexpr std::uint8_t kWrittenVersion = 0x32;
// The 9 shared bytes, then quality, count and tag at 1 each, SubrecordSize at 4 and
// CbeffProductType at 2: 9 + 3 + 4 + 2 = 18.
constexpr std::uint8_t kWrittenHeaderSize = 18;
// The count is stored in a single byte.
constexpr NInt kMaxStoredSubrecords = 255;
// From version 3.1 on, a reader takes no more than this many subrecords.
constexpr NInt kMaxReadSubrecords = 25;
constexpr NByte kUnknownQuality = 255;

// The defaults stand for what an older version does not store: a 3.0 record leaves quality at 255
// and hasProductType false.
struct FaceFields {
  NByte quality = kUnknownQuality;
  NInt count = 0;
  NByte tag = 0;
  std::uint32_t subrecordSize = 0;
  bool hasProductType = false;
  std::uint16_t productType = 0;
};

// The reader is taken by value, so the seek and reads here do not move the caller's position.
NResult ReadFaceFields(nbase::ByteReader bytes, NByte minor, FaceFields& fields) {
  std::uint8_t count = 0;
  bytes.Seek(kFieldsOffset);
  bool read = false;
  // Version 3.0 puts the size before the count and has no quality. Its count is not capped.
  if (minor == 0) {
    read = bytes.ReadU32(fields.subrecordSize) && bytes.ReadU8(count) && bytes.ReadU8(fields.tag);
    fields.count = count;
  } else {
    read = bytes.ReadU8(fields.quality) && bytes.ReadU8(count) && bytes.ReadU8(fields.tag) &&
           bytes.ReadU32(fields.subrecordSize);
    // A larger count is cut down, not refused: with 40 stored, 25 blocks are loaded and the other
    // 15 are neither measured nor read.
    fields.count = std::min<NInt>(count, kMaxReadSubrecords);
    fields.hasProductType = minor >= 2;
    if (fields.hasProductType) read = read && bytes.ReadU16(fields.productType);
  }
  return read ? N_OK : nbase::Fail(N_E_END_OF_STREAM);
}

// Tests the header and the sizes before it touches the record, then lets PrepareSubrecords make
// room, and only then sets the fields and fills the slots.
NResult ReadFaceRecord(HNObject hRecord, const void* pBuffer, NSizeType bufferSize,
                       NLRecordInfo* pInfo) {
  NLRecord* pRecord = AsFaceRecord(hRecord);
  nbase::ByteReader bytes(pBuffer, bufferSize);
  StoredHeader header{};
  N_CHECK(ReadRecordHeader(kFaceRecordHeader, bytes, texts::kFaceRecordHeader, header));
  FaceFields fields;
  N_CHECK(ReadFaceFields(bytes, header.minor, fields));
  // Widened before multiplying, since a size of 0x80000000 with 2 subrecords would wrap to 0 in 32
  // bits.
  const std::uint64_t bodySize = std::uint64_t{fields.subrecordSize} * fields.count;
  // With an 18-byte header and 3 blocks of 1000 bytes, the buffer must hold 3018. This is also why
  // the ReadBytes calls below go without a test of their result.
  if (header.headerSize + bodySize > bufferSize) return nbase::Fail(N_E_END_OF_STREAM);
  // The bound above does not exclude this: with a count of 0 the body is 0 bytes whatever the size
  // says. The record keeps the size as a signed NInt.
  if (fields.subrecordSize > INT32_MAX) {
    return nbase::Fail(N_E_FORMAT, texts::kSubrecordSizeTooLarge);
  }
  const auto subrecordSize = static_cast<NInt>(fields.subrecordSize);
  // Must run while the record still has its old SubrecordSize, because that is what
  // PrepareSubrecords compares with to decide whether existing blocks have to grow.
  N_CHECK(PrepareSubrecords(pRecord, fields.count, subrecordSize));

  pRecord->Quality = fields.quality;
  pRecord->Tag = fields.tag;
  pRecord->SubrecordSize = subrecordSize;
  // A record older than 3.2 leaves the value the object already had, whereas quality is reset to
  // 255 when it is not stored.
  if (fields.hasProductType) pRecord->CbeffProductType = fields.productType;
  bytes.Seek(header.headerSize);
  for (NInt i = 0; i < fields.count; ++i) {
    const std::uint8_t* block = nullptr;
    bytes.ReadBytes(fields.subrecordSize, block);
    // A referencing record takes no copy, so the caller's buffer has to outlive its use of these
    // pointers.
    if (pRecord->ReferencesBuffer) {
      // The record never writes through these pointers.
      pRecord->Subrecords.Items[i] = const_cast<NByte*>(block);
    } else {
      std::memcpy(pRecord->Subrecords.Items[i], block, fields.subrecordSize);
    }
  }
  // The info is optional and is filled only when the whole load has succeeded.
  if (pInfo != nullptr) {
    *pInfo = NLRecordInfo{header.major, header.minor, header.size, header.headerSize};
  }
  return N_OK;
}

// Where a single-field reader finds its field: from a minor version on, at
// an offset; in earlier versions, which lack it, the field has a fixed value.
template <typename T>
struct StoredFaceField {
  NByte firstMinor;
  std::uint64_t offset;
  T absent;
};

// Reads one field without building a record, so the subrecord blocks are not looked at.
template <typename T>
NResult ReadFaceFieldMem(const void* pBuffer, NSizeType bufferSize, T* pValue,
                         const StoredFaceField<T>& field) {
  N_CHECK_NOT_NULL(pBuffer);
  N_CHECK_NOT_NULL(pValue);
  nbase::ByteReader bytes(pBuffer, bufferSize);
  // Must come before StoredMinorVersion, which reports no error of its own.
  N_CHECK(CheckRecordPrefix(kFaceRecordHeader, bytes, kDefaultHeaderTexts));
  if (StoredMinorVersion(bytes) < field.firstMinor) {
    *pValue = field.absent;
    return N_OK;
  }
  bytes.Seek(field.offset);
  // The type of pValue picks the width read: one byte for quality, two for the product type.
  return bytes.Read(*pValue) ? N_OK : nbase::Fail(N_E_END_OF_STREAM);
}

// Pairs the function that makes an empty record with the one that fills it, for use by both the
// create and the check below.
constexpr RecordReading<NLRecordInfo> kFaceRecordReading = {CreateFaceRecord, ReadFaceRecord};

}  // namespace

NResult CreateFaceRecordFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                   NLRecordInfo* pInfo, HNObject* pHRecord) {
  N_CHECK_NOT_NULL(pBuffer);
  N_CHECK_NOT_NULL(pHRecord);
  return CreateRecordFromMemory(kFaceRecordReading, pBuffer, bufferSize, flags, pInfo, pHRecord);
}

NResult LoadFaceRecord(HNObject hRecord, const void* pBuffer, NSizeType bufferSize,
                       NLRecordInfo* pInfo) {
  N_CHECK_HANDLE(hRecord, NLRecordTypeOf());
  N_CHECK_NOT_NULL(pBuffer);
  // Asked before anything is read, so a refused load leaves the record unchanged.
  if (!AsFaceRecord(hRecord)->IsReloadable) return nbase::Fail(N_E_INVALID_OPERATION);
  return ReadFaceRecord(hRecord, pBuffer, bufferSize, pInfo);
}

NResult CheckFaceRecord(const void* pBuffer, NSizeType bufferSize) {
  N_CHECK_NOT_NULL(pBuffer);
  return CheckStoredRecord(kFaceRecordReading, pBuffer, bufferSize);
}

// Works in two calls: a null buffer with size 0 only returns the size needed, and a second call
// with a buffer writes the record. pSize is set only on success.
NResult SaveFaceRecord(HNObject hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                       NSizeType* pSize) {
  N_CHECK_HANDLE(hRecord, NLRecordTypeOf());
  N_CHECK_NOT_NULL(pSize);
  if (pBuffer == nullptr && bufferSize != 0) {
    return nbase::Fail(N_E_ARGUMENT, texts::kBufferSizeInvalid, u"bufferSize");
  }
  const NLRecord* pRecord = AsFaceRecord(hRecord);
  // Only the first subrecord, when there is one: the count written always
  // matches the blocks written.
  const NInt count = (flags & NLR_FLAG_FIRST_SUBRECORD_ONLY) != 0
                         ? std::min<NInt>(pRecord->Subrecords.Count, 1)
                         : pRecord->Subrecords.Count;
  // The count goes into one byte, where 256 would be stored as 0.
  if (count > kMaxStoredSubrecords) return nbase::Fail(N_E_OVERFLOW, texts::kTooManySubrecords);
  const NByte* const* blocks = pRecord->Subrecords.Items;
  // A slot can be null because PrepareSubrecords adds empty ones to a record that references its
  // buffer. The size query is refused as well.
  if (std::find(blocks, blocks + count, nullptr) != blocks + count) {
    return nbase::Fail(N_E_INVALID_OPERATION, texts::kSubrecordMissing);
  }
  const auto subrecordSize = static_cast<std::uint32_t>(pRecord->SubrecordSize);
  const std::uint64_t size = kWrittenHeaderSize + std::uint64_t{subrecordSize} * count;
  // The record's total size is stored in a 32-bit field.
  if (size > UINT32_MAX) return nbase::Fail(N_E_OVERFLOW, texts::kFaceRecordSizeOverflow);
  if (pBuffer == nullptr) {
    *pSize = static_cast<NSizeType>(size);
    return N_OK;
  }
  if (bufferSize < size) {
    return nbase::Fail(N_E_ARGUMENT, texts::kBufferSizeInvalid, u"bufferSize");
  }
  // Bounded by the computed size, not by bufferSize, so bytes past the record stay untouched in a
  // larger buffer.
  nbase::ByteWriter writer(pBuffer, size);
  // The order of the calls is the 3.2 layout itself. The chain stops at the first write that
  // fails.
  bool written = writer.PutBytes(kFaceRecordHeader.signature, 3) && writer.PutU8(kWrittenVersion) &&
                 writer.PutU32(static_cast<std::uint32_t>(size)) &&
                 writer.PutU8(kWrittenHeaderSize) && writer.PutU8(pRecord->Quality) &&
                 writer.PutU8(static_cast<std::uint8_t>(count)) &&
                 writer.PutU8(static_cast<std::uint8_t>(pRecord->Tag)) &&
                 writer.PutU32(subrecordSize) && writer.PutU16(pRecord->CbeffProductType);
  for (NInt i = 0; written && i < count; ++i) written = writer.PutBytes(blocks[i], subrecordSize);
  if (!written) return nbase::Fail(N_E_FAILED);
  *pSize = static_cast<NSizeType>(size);
  return N_OK;
}

// Offset 9 holds the quality only from 3.1 on; in 3.0 the SubrecordSize starts there, so the minor
// version has to decide.
NResult GetFaceQualityMem(const void* pBuffer, NSizeType bufferSize, NByte* pValue) {
  return ReadFaceFieldMem(pBuffer, bufferSize, pValue, {1, kFieldsOffset, kUnknownQuality});
}

NResult GetFaceCbeffProductTypeMem(const void* pBuffer, NSizeType bufferSize, uint16_t* pValue) {
  return ReadFaceFieldMem(pBuffer, bufferSize, pValue, {2, kProductTypeOffset, uint16_t{0}});
}

}  // namespace nrec
