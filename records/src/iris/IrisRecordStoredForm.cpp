// The stored iris record "NER" version 1.0:
//
//   0 "NER"  3 version  4 total size (2)  6 header size  7 Width (2)
//   9 Height (2)  11 Position  12 Quality  13 CbeffProductType (2)
//   15 feature count
//
// then, from the header size on, per feature: SizeA (2), SizeB (2) and
// SizeA x SizeB bytes. Readers take exactly two features, 64 x 32 and 16 x 16.
#include <algorithm>
#include <cstring>

#include "bytes/ByteCursor.h"
#include "nbase/NCheck.h"
#include "NMemory.h"
#include "nbase/NObjectHelpers.h"
#include "common/RecordsTexts.h"
#include "iris/IrisRecord.h"

namespace nrec {

namespace {

// Version 1.0 as the one byte that SaveIrisRecord writes.
constexpr std::uint8_t kWrittenVersion = 0x10;
// The sum of the fields written in front of the features: 3 + 1 + 2 + 1 + 2 + 2 + 1 + 1 + 2 + 1 =
// 16. A field added to SaveIrisRecord must be added here too.
constexpr std::uint8_t kWrittenHeaderSize = 16;
// SizeA and SizeB, two bytes each, in front of a feature's data.
constexpr std::uint64_t kFeatureHeaderSize = 4;
// Stored positions 0 to 2 are accepted; ReadIrisRecord refuses a higher one.
constexpr NInt kMaxPosition = 2;
// The feature count is stored in one byte.
constexpr NInt kMaxStoredFeatures = 255;
constexpr std::uint64_t kMaxStoredSize = UINT16_MAX;

struct FeatureShape {
  std::uint16_t sizeA;
  std::uint16_t sizeB;
};
// The two features a stored record holds: the full code and the small code.
constexpr FeatureShape kStoredShapes[] = {{64, 32}, {16, 16}};
// Must equal the number of entries in kStoredShapes, which HasStoredShapes indexes up to this
// count.
constexpr NInt kStoredFeatureCount = 2;

struct IrisFields {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint8_t position = 0;
  std::uint8_t quality = 0;
  std::uint16_t productType = 0;
  std::uint8_t featureCount = 0;
};

// The six fields lie back to back from Width on, so one seek is enough and the reads must keep the
// stored order. The reader is taken by value, so the caller's own position does not move.
IrisFields ReadIrisFields(nbase::ByteReader bytes) {
  IrisFields fields;
  bytes.Seek(kIrisWidthOffset);
  bytes.ReadU16(fields.width);
  bytes.ReadU16(fields.height);
  bytes.ReadU8(fields.position);
  bytes.ReadU8(fields.quality);
  bytes.ReadU16(fields.productType);
  bytes.ReadU8(fields.featureCount);
  return fields;
}

// Reads feature index into the record: its data is copied into a block that
// only ever grows, or, for a record that references its buffer, pointed at.
NResult ReadFeature(NERecord* pRecord, nbase::ByteReader& bytes, NInt index) {
  // Sizes and data are read into locals first, so a feature cut short fails before the record's
  // feature is touched.
  std::uint16_t sizeA = 0;
  std::uint16_t sizeB = 0;
  const std::uint8_t* data = nullptr;
  if (!bytes.ReadU16(sizeA) || !bytes.ReadU16(sizeB)) return nbase::Fail(N_E_END_OF_STREAM);
  // Widened before multiplying: 65535 x 65535 = 4294836225 does not fit the 32-bit int that both
  // factors would otherwise be promoted to.
  const std::uint64_t dataSize = std::uint64_t{sizeA} * sizeB;
  if (!bytes.ReadBytes(dataSize, data)) return nbase::Fail(N_E_END_OF_STREAM);
  // Callers go through the indexes in ascending order, so a missing feature is the next one at the
  // end of the list.
  if (index >= pRecord->Features.Count) {
    N_CHECK(N_LIST_ADD(pRecord->Features, NEFeature{}));
  }
  NEFeature& feature = pRecord->Features.Items[index];
  if (pRecord->ReferencesBuffer) {
    // The record never writes through this pointer.
    feature.Data = const_cast<NByte*>(data);
  } else {
    // The room in the block is judged by the sizes from the last read. With 64 x 32 = 2048 bytes
    // in place, a 16 x 16 feature of 256 bytes reuses the block.
    if (dataSize > std::uint64_t{feature.SizeA} * feature.SizeB) {
      void* block = nullptr;
      // The new block is allocated before the old one is freed, so a failed allocation leaves the
      // feature with its old data and sizes.
      N_CHECK(NAlloc(static_cast<NSizeType>(dataSize), &block));
      NFree(feature.Data);
      feature.Data = static_cast<NByte*>(block);
    }
    // An empty feature may have no block, and memcpy must not get a null pointer even for zero
    // bytes.
    if (dataSize != 0) std::memcpy(feature.Data, data, dataSize);
  }
  // Set last, because the test for room above needs the old sizes.
  feature.SizeA = sizeA;
  feature.SizeB = sizeB;
  return N_OK;
}

// Removes from the end, so the features that stay keep their indexes. A list that is already short
// enough is left alone.
NResult DropFeaturesAfter(NERecord* pRecord, NInt count) {
  while (pRecord->Features.Count > count) {
    // In a referencing record Data points into the caller's buffer, which is not the record's to
    // free.
    if (!pRecord->ReferencesBuffer) {
      NFree(pRecord->Features.Items[pRecord->Features.Count - 1].Data);
    }
    N_CHECK(N_LIST_REMOVE_AT(pRecord->Features, pRecord->Features.Count - 1));
  }
  return N_OK;
}

// Compares by place, so 16 x 16 followed by 64 x 32 is refused. The record must already hold two
// features.
bool HasStoredShapes(const NERecord* pRecord) {
  for (NInt i = 0; i < kStoredFeatureCount; ++i) {
    const NEFeature& feature = pRecord->Features.Items[i];
    if (feature.SizeA != kStoredShapes[i].sizeA || feature.SizeB != kStoredShapes[i].sizeB) {
      return false;
    }
  }
  return true;
}

// Fills an existing record from its stored form, for both creating and reloading. Fields are set
// as they are read, so after a failure the record may hold a mix of old and new values.
NResult ReadIrisRecord(HNObject hRecord, const void* pBuffer, NSizeType bufferSize,
                       NERecordInfo* pInfo) {
  NERecord* pRecord = AsIrisRecord(hRecord);
  nbase::ByteReader bytes(pBuffer, bufferSize);
  StoredHeader header{};
  N_CHECK(ReadRecordHeader(kIrisRecordHeader, bytes, texts::kIrisRecordHeader, header));
  const IrisFields fields = ReadIrisFields(bytes);
  pRecord->Width = fields.width;
  pRecord->Height = fields.height;
  if (fields.position > kMaxPosition) return nbase::Fail(N_E_FORMAT, texts::kInvalidEyePosition);
  pRecord->Position = fields.position;
  pRecord->Quality = fields.quality;
  pRecord->CbeffProductType = fields.productType;
  // A higher count passes, but the loop below reads just the first two features: with a count of 3
  // the third is ignored.
  if (fields.featureCount < kStoredFeatureCount) return nbase::Fail(N_E_FORMAT);

  // Features start where the stored header size says, not at a fixed 16, so a longer header is
  // skipped over.
  bytes.Seek(header.headerSize);
  for (NInt i = 0; i < kStoredFeatureCount; ++i) N_CHECK(ReadFeature(pRecord, bytes, i));
  // A record that is being reloaded may still hold further features from before.
  N_CHECK(DropFeaturesAfter(pRecord, kStoredFeatureCount));
  // The reads above accept any sizes whose data fits the buffer; the shapes are tested here.
  if (!HasStoredShapes(pRecord)) return nbase::Fail(N_E_FORMAT);
  // Filled in last, so a failed read leaves the caller's info as it was.
  if (pInfo != nullptr) {
    *pInfo = NERecordInfo{header.major, header.minor, header.size, header.headerSize};
  }
  return N_OK;
}

// The width and height of 1 are placeholders for creation; ReadIrisRecord replaces them with the
// stored values.
constexpr RecordReading<NERecordInfo> kIrisRecordReading = {
    [](NUInt flags, HNObject* pHRecord) { return CreateIrisRecord(1, 1, flags, pHRecord); },
    ReadIrisRecord,
};

// The stored size of the record's features and header, or a failure when
// the size or count field cannot hold it.
NResult StoredIrisSize(const NERecord* pRecord, std::uint64_t& size) {
  if (pRecord->Features.Count > kMaxStoredFeatures) {
    return nbase::Fail(N_E_OVERFLOW, texts::kTooManyFeatures);
  }
  // For the two usual features this adds up to 16 + (4 + 2048) + (4 + 256) = 2328 bytes.
  size = kWrittenHeaderSize;
  for (NInt i = 0; i < pRecord->Features.Count; ++i) {
    const NEFeature& feature = pRecord->Features.Items[i];
    const std::uint64_t dataSize = std::uint64_t{feature.SizeA} * feature.SizeB;
    // A feature without data is accepted if one of its sizes is 0, as it then has no bytes to
    // write.
    if (feature.Data == nullptr && dataSize != 0) {
      return nbase::Fail(N_E_INVALID_OPERATION, texts::kFeatureDataMissing);
    }
    size += kFeatureHeaderSize + dataSize;
  }
  // The total size field has two bytes, so 65535 is the largest record that can be stored.
  if (size > kMaxStoredSize) return nbase::Fail(N_E_OVERFLOW, texts::kIrisRecordTooLarge);
  return N_OK;
}

}  // namespace

// pInfo may be NULL, unlike the two pointers tested here.
NResult CreateIrisRecordFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                   NERecordInfo* pInfo, HNObject* pHRecord) {
  if (pBuffer == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pBuffer");
  if (pHRecord == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHRecord");
  return CreateRecordFromMemory(kIrisRecordReading, pBuffer, bufferSize, flags, pInfo, pHRecord);
}

NResult LoadIrisRecord(HNObject hRecord, const void* pBuffer, NSizeType bufferSize,
                       NERecordInfo* pInfo) {
  N_CHECK_HANDLE(hRecord, NERecordTypeOf());
  if (pBuffer == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pBuffer");
  // The record must have been made reloadable; this is tested before the buffer is read, so a
  // refused record stays unchanged.
  if (!AsIrisRecord(hRecord)->IsReloadable) return nbase::Fail(N_E_INVALID_OPERATION);
  return ReadIrisRecord(hRecord, pBuffer, bufferSize, pInfo);
}

NResult CheckIrisRecord(const void* pBuffer, NSizeType bufferSize) {
  if (pBuffer == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pBuffer");
  return CheckStoredRecord(kIrisRecordReading, pBuffer, bufferSize);
}

// Without a buffer this measures: *pSize gets the size needed and nothing is written. Otherwise
// *pSize gets the bytes written, and is set on success alone.
NResult SaveIrisRecord(HNObject hRecord, void* pBuffer, NSizeType bufferSize, NUInt /*flags*/,
                       NSizeType* pSize) {
  N_CHECK_HANDLE(hRecord, NERecordTypeOf());
  if (pSize == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pSize");
  if (pBuffer == nullptr && bufferSize != 0) {
    return nbase::Fail(N_E_ARGUMENT, nullptr, u"bufferSize");
  }
  const NERecord* pRecord = AsIrisRecord(hRecord);
  std::uint64_t size = 0;
  // Runs before the first byte is written, so a record that cannot be stored leaves the buffer
  // untouched. It also makes the narrowing casts of size and count below lossless.
  N_CHECK(StoredIrisSize(pRecord, size));
  if (pBuffer == nullptr) {
    *pSize = static_cast<NSizeType>(size);
    return N_OK;
  }
  if (bufferSize < size) return nbase::Fail(N_E_ARGUMENT, nullptr, u"bufferSize");
  // Bounded by the computed size, not by bufferSize, so a larger buffer keeps its remaining bytes.
  nbase::ByteWriter writer(pBuffer, size);
  // The puts follow the stored layout, and && stops at the first that fails.
  bool written = writer.PutBytes(kIrisRecordHeader.signature, 3) && writer.PutU8(kWrittenVersion) &&
                 writer.PutU16(static_cast<std::uint16_t>(size)) &&
                 writer.PutU8(kWrittenHeaderSize) && writer.PutU16(pRecord->Width) &&
                 writer.PutU16(pRecord->Height) &&
                 writer.PutU8(static_cast<std::uint8_t>(pRecord->Position)) &&
                 writer.PutU8(pRecord->Quality) && writer.PutU16(pRecord->CbeffProductType) &&
                 writer.PutU8(static_cast<std::uint8_t>(pRecord->Features.Count));
  for (NInt i = 0; written && i < pRecord->Features.Count; ++i) {
    const NEFeature& feature = pRecord->Features.Items[i];
    written = writer.PutU16(feature.SizeA) && writer.PutU16(feature.SizeB) &&
              writer.PutBytes(feature.Data, std::uint64_t{feature.SizeA} * feature.SizeB);
  }
  if (!written) return nbase::Fail(N_E_FAILED);
  *pSize = static_cast<NSizeType>(size);
  return N_OK;
}

// Reads one header field straight from a stored record, without making an object. T sets how many
// bytes are read, so it must match the field at offset, and pValue must not be NULL.
template <typename T>
NResult GetIrisFieldMem(const void* pBuffer, NSizeType bufferSize, std::uint64_t offset,
                        T* pValue) {
  if (pBuffer == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pBuffer");
  nbase::ByteReader bytes(pBuffer, bufferSize);
  N_CHECK(CheckRecordPrefix(kIrisRecordHeader, bytes, kDefaultHeaderTexts));
  bytes.Seek(offset);
  bytes.Read(*pValue);
  return N_OK;
}

// The template's body is in this file, so other files can link to these two widths alone; another
// field type needs its own line here.
template NResult GetIrisFieldMem(const void*, NSizeType, std::uint64_t, std::uint8_t*);
template NResult GetIrisFieldMem(const void*, NSizeType, std::uint64_t, std::uint16_t*);

}  // namespace nrec
