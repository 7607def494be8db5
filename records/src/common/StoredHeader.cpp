/*
 * Checks and decodes the header at the start of a stored record. ReadRecordHeader runs
 * CheckRecordPrefix before it takes out any field. The signature is compared at the cursor while
 * fields are found by offset from the start, so the reader must be passed with its cursor at 0.
 * Field reads use a copy of the reader and leave the caller's position alone.
 */
#include "common/StoredHeader.h"

#include "nbase/NCheck.h"

namespace nrec {

namespace {

constexpr std::uint64_t kSignatureLength = 3;
constexpr std::uint64_t kVersionOffset = 3;
constexpr std::uint64_t kSizeOffset = 4;

}  // namespace

std::uint8_t StoredHeaderByte(const nbase::ByteReader& bytes, std::uint64_t offset) {
  nbase::ByteReader field = bytes;
  std::uint8_t value = 0;
  if (field.Seek(offset)) field.ReadU8(value);
  return value;
}

NResult CheckRecordPrefix(const RecordHeaderKind& kind, const nbase::ByteReader& bytes,
                          const HeaderTexts& texts) {
  if (bytes.Size() < kSignatureLength) return nbase::Fail(N_E_END_OF_STREAM);
  if (!bytes.HasSignature(kind.signature, kSignatureLength)) {
    return nbase::Fail(N_E_FORMAT, texts.invalidSignature);
  }
  // Tested after the signature, so foreign bytes are reported as a format error even when they are
  // also too short.
  if (bytes.Size() < kind.smallestHeader) return nbase::Fail(N_E_END_OF_STREAM);
  // The major version is the high nibble: 0x31 gives 3, minor 1.
  if ((StoredHeaderByte(bytes, kVersionOffset) >> 4) != kind.major) {
    return nbase::Fail(N_E_FORMAT, texts.incompatibleMajor);
  }
  return N_OK;
}

NResult ReadRecordHeader(const RecordHeaderKind& kind, const nbase::ByteReader& bytes,
                         const HeaderTexts& texts, StoredHeader& header) {
  N_CHECK(CheckRecordPrefix(kind, bytes, texts));
  header.major = kind.major;
  header.minor = StoredMinorVersion(bytes);
  header.size = StoredRecordSize(kind, bytes);
  // The header size byte follows the size field, at offset 8 for a 4-byte size and 6 for a 2-byte
  // one.
  header.headerSize = StoredHeaderByte(bytes, kSizeOffset + kind.sizeFieldWidth);
  if (header.headerSize < kind.smallestHeader) {
    return nbase::Fail(N_E_FORMAT, texts.headerSizeTooSmall);
  }
  if (bytes.Size() < header.headerSize) return nbase::Fail(N_E_END_OF_STREAM);
  return N_OK;
}

NByte StoredMinorVersion(const nbase::ByteReader& bytes) {
  return static_cast<NByte>(StoredHeaderByte(bytes, kVersionOffset) & 0x0F);
}

std::uint32_t StoredRecordSize(const RecordHeaderKind& kind, const nbase::ByteReader& bytes) {
  nbase::ByteReader field = bytes;
  if (!field.Seek(kSizeOffset)) return 0;
  if (kind.sizeFieldWidth == 2) {
    std::uint16_t size = 0;
    return field.ReadU16(size) ? size : 0;
  }
  std::uint32_t size = 0;
  return field.ReadU32(size) ? size : 0;
}

}  // namespace nrec
