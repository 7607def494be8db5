// The header that begins every stored record: a three-letter signature, the
// version byte (major in the high nibble, minor in the low one), the total
// size (2 or 4 bytes) and the header size byte, at which the body starts.
#pragma once

#include <cstdint>

#include "bytes/ByteCursor.h"
#include "NDefs.h"

namespace nrec {

struct RecordHeaderKind {
  char signature[3];
  NByte major;
  std::uint32_t smallestHeader;
  std::uint32_t sizeFieldWidth;  // 2 or 4 bytes at offset 4
};

// Failure texts of one reader; a null text stands for the code's default text.
struct HeaderTexts {
  const NWChar* invalidSignature;
  const NWChar* incompatibleMajor;
  const NWChar* headerSizeTooSmall;
};

inline constexpr HeaderTexts kDefaultHeaderTexts = {nullptr, nullptr, nullptr};

struct StoredHeader {
  NByte major;
  NByte minor;
  NUInt size;
  NByte headerSize;
};

// Length, signature, smallest header and major version, in this order: what
// the single-field readers check before they read a field at its offset.
NResult CheckRecordPrefix(const RecordHeaderKind& kind, const nbase::ByteReader& bytes,
                          const HeaderTexts& texts);

// The prefix checks, then the header size byte, which must be at least the
// smallest header and lie within the bytes.
NResult ReadRecordHeader(const RecordHeaderKind& kind, const nbase::ByteReader& bytes,
                         const HeaderTexts& texts, StoredHeader& header);

// The byte at a header offset, or 0 when the bytes end before it.
std::uint8_t StoredHeaderByte(const nbase::ByteReader& bytes, std::uint64_t offset);

// The minor version of bytes that passed CheckRecordPrefix.
NByte StoredMinorVersion(const nbase::ByteReader& bytes);

// The total size stored in a record's header; the bytes hold the header.
std::uint32_t StoredRecordSize(const RecordHeaderKind& kind, const nbase::ByteReader& bytes);

}  // namespace nrec
