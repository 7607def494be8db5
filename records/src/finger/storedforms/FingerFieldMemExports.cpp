// The NFRecord single-field readers: one header field straight from a stored
// record of version 1, 2 or 3, found by the buffer's first bytes alone; the
// stored sizes and the body are not examined. Each clears the thread's
// error record first.
#include "nbase/NCheck.h"
#include "NFRecord.h"
#include "finger/storedforms/FingerStoredForms.h"

namespace {

// Bytes that each version's readable header needs.
constexpr std::uint64_t kV21HeaderSize = 22;
constexpr std::uint64_t kV3HeaderSize = 32;
constexpr std::uint64_t kSmallestV1Record = 7;
// A version 1 form begins with its content flags, 0 to 15.
constexpr NByte kV1ContentFlagsLimit = 16;

// The version, and whether the bytes hold the header fields of their version.
// Version 1 has no signature: a buffer without one whose first byte could be
// its content flags is taken for it.
NResult ClassifyStoredRecord(const void* pBuffer, NSizeType bufferSize,
                             nrec::StoredFingerVersion& version) {
  N_CHECK_NOT_NULL(pBuffer);
  const nbase::ByteReader bytes(pBuffer, bufferSize);
  N_CHECK(nrec::ReadStoredFingerVersion(bytes, version));
  switch (version.major) {
    case 1:
      if (bufferSize < kSmallestV1Record) return nbase::Fail(N_E_END_OF_STREAM);
      return *bytes.Current() < kV1ContentFlagsLimit ? N_OK : nbase::Fail(N_E_FORMAT);
    case 2:
      return version.minor == 0 || bufferSize >= kV21HeaderSize ? N_OK
                                                                : nbase::Fail(N_E_END_OF_STREAM);
    default:
      return bufferSize >= kV3HeaderSize ? N_OK : nbase::Fail(N_E_END_OF_STREAM);
  }
}

// Where one version keeps a field: a fixed value, a byte, a 16-bit value or
// one nibble of a byte at an offset.
struct FieldSource {
  enum Kind { kFixed, kByte, kUInt16, kHighNibble, kLowNibble };
  Kind kind;
  std::uint32_t offsetOrValue;
};

struct HeaderField {
  FieldSource v1;
  FieldSource v2;
  FieldSource v3;
  // Version 2.0 headers end before the field, which then reads 0.
  bool v2FromMinor1 = false;
};

std::uint32_t ReadField(const void* pBuffer, NSizeType bufferSize, FieldSource source) {
  nbase::ByteReader bytes(pBuffer, bufferSize);
  bytes.Seek(source.offsetOrValue);
  std::uint8_t byte = 0;
  std::uint16_t word = 0;
  switch (source.kind) {
    case FieldSource::kFixed:
      return source.offsetOrValue;
    case FieldSource::kUInt16:
      bytes.ReadU16(word);
      return word;
    case FieldSource::kByte:
      bytes.ReadU8(byte);
      return byte;
    case FieldSource::kHighNibble:
      bytes.ReadU8(byte);
      return byte >> 4;
    case FieldSource::kLowNibble:
      bytes.ReadU8(byte);
      return byte & 0x0F;
  }
  return 0;
}

template <typename T>
NResult GetFieldMem(const void* pBuffer, NSizeType bufferSize, const HeaderField& field,
                    T* pValue) {
  NErrorReset();
  N_CHECK_NOT_NULL(pValue);
  nrec::StoredFingerVersion version{};
  N_CHECK(ClassifyStoredRecord(pBuffer, bufferSize, version));
  FieldSource source = field.v3;
  if (version.major == 1) {
    source = field.v1;
  } else if (version.major == 2) {
    source =
        field.v2FromMinor1 && version.minor == 0 ? FieldSource{FieldSource::kFixed, 0} : field.v2;
  }
  *pValue = static_cast<T>(ReadField(pBuffer, bufferSize, source));
  return N_OK;
}

constexpr FieldSource Fixed(std::uint32_t value) { return {FieldSource::kFixed, value}; }
constexpr FieldSource Byte(std::uint32_t offset) { return {FieldSource::kByte, offset}; }
constexpr FieldSource UInt16(std::uint32_t offset) { return {FieldSource::kUInt16, offset}; }

constexpr HeaderField kWidth = {Fixed(1), UInt16(7), UInt16(12)};
constexpr HeaderField kHeight = {Fixed(1), UInt16(9), UInt16(14)};
constexpr HeaderField kHorzResolution = {Fixed(500), UInt16(11), UInt16(16)};
constexpr HeaderField kVertResolution = {Fixed(500), UInt16(13), UInt16(18)};
constexpr HeaderField kPosition = {Fixed(0), Byte(15), Byte(11)};
constexpr HeaderField kImpressionType = {Fixed(0), {FieldSource::kHighNibble, 16}, Byte(10)};
constexpr HeaderField kPatternClass = {Fixed(0), {FieldSource::kLowNibble, 16}, Byte(20)};
constexpr HeaderField kQuality = {Fixed(255), Byte(17), Byte(21)};
constexpr HeaderField kG = {Byte(1), Byte(18), Byte(22)};
constexpr HeaderField kCbeffProductType = {Fixed(0), UInt16(19), UInt16(24), true};

}  // namespace

NResult NFRecordGetWidthMem(const void* pBuffer, NSizeType bufferSize, uint16_t* pValue) {
  return GetFieldMem(pBuffer, bufferSize, kWidth, pValue);
}

NResult NFRecordGetHeightMem(const void* pBuffer, NSizeType bufferSize, uint16_t* pValue) {
  return GetFieldMem(pBuffer, bufferSize, kHeight, pValue);
}

NResult NFRecordGetHorzResolutionMem(const void* pBuffer, NSizeType bufferSize, uint16_t* pValue) {
  return GetFieldMem(pBuffer, bufferSize, kHorzResolution, pValue);
}

NResult NFRecordGetVertResolutionMem(const void* pBuffer, NSizeType bufferSize, uint16_t* pValue) {
  return GetFieldMem(pBuffer, bufferSize, kVertResolution, pValue);
}

NResult NFRecordGetPositionMem(const void* pBuffer, NSizeType bufferSize, NInt* pValue) {
  return GetFieldMem(pBuffer, bufferSize, kPosition, pValue);
}

NResult NFRecordGetImpressionTypeMem(const void* pBuffer, NSizeType bufferSize, NInt* pValue) {
  return GetFieldMem(pBuffer, bufferSize, kImpressionType, pValue);
}

NResult NFRecordGetPatternClassMem(const void* pBuffer, NSizeType bufferSize, NInt* pValue) {
  return GetFieldMem(pBuffer, bufferSize, kPatternClass, pValue);
}

NResult NFRecordGetQualityMem(const void* pBuffer, NSizeType bufferSize, NByte* pValue) {
  return GetFieldMem(pBuffer, bufferSize, kQuality, pValue);
}

NResult NFRecordGetGMem(const void* pBuffer, NSizeType bufferSize, NByte* pValue) {
  return GetFieldMem(pBuffer, bufferSize, kG, pValue);
}

NResult NFRecordGetCbeffProductTypeMem(const void* pBuffer, NSizeType bufferSize,
                                       uint16_t* pValue) {
  return GetFieldMem(pBuffer, bufferSize, kCbeffProductType, pValue);
}
