/*
 * Packs records of one kind back to back behind a 10-byte header, and reads such a container or a
 * single bare record back. A ContainerKind supplies the signatures, error texts and, where two
 * kinds share a signature, the functions that tell them apart, so the same code serves several
 * template kinds. Packing computes the size, checks the records, moves them and writes the header
 * last, because the records may already lie in the output buffer. For unpacking, a caller can
 * first ask for the record count and then pass arrays of that length, which receive pointers into
 * its own buffer and sizes.
 */
#include "templates/TemplateContainer.h"

#include <array>

#include "bytes/ByteCursor.h"
#include "nbase/NCheck.h"
#include "templates/BlockMoves.h"

namespace nrec {

namespace {

constexpr std::uint64_t kSignatureLength = 3;
// Major version in the high four bits, minor in the low four, so this is 1.0.
constexpr std::uint8_t kContainerVersion = 0x10;
constexpr std::uint8_t kContainerMajor = 1;

// The header fields in stored order, at bytes 3, 4, 8 and 9 of the container.
struct ContainerFields {
  std::uint8_t version;
  std::uint32_t size;
  std::uint8_t headerSize;
  std::uint8_t recordCount;
};

// The fixed fields after the signature; the bytes hold the whole header.
ContainerFields ReadContainerFields(nbase::ByteReader bytes) {
  // The reader is a copy, so seeking here leaves the caller's position alone.
  ContainerFields fields{};
  bytes.Seek(kSignatureLength);
  bytes.ReadU8(fields.version);
  bytes.ReadU32(fields.size);
  bytes.ReadU8(fields.headerSize);
  bytes.ReadU8(fields.recordCount);
  return fields;
}

// Finger and palm records differ in the width of their size field, so a kind with variants brings
// its own reading function; the others use the layout of their record header.
std::uint32_t RecordSize(const ContainerKind& kind, const nbase::ByteReader& record) {
  return kind.variants != nullptr ? kind.variants->storedSize(record)
                                  : StoredRecordSize(*kind.record, record);
}

// Without variants the signature alone decides, and no record counts as being of another kind.
bool IsOtherKind(const ContainerKind& kind, const nbase::ByteReader& record) {
  return kind.variants != nullptr && kind.variants->isPalm(record) != kind.variants->palm;
}

// Checks every element before anything is written, so that a refused pack
// leaves the caller's buffer untouched.
NResult CheckElements(const ContainerKind& kind, NInt recordCount, const void* const* arPRecords,
                      const NSizeType* arRecordSizes) {
  // Runs after CalculateContainerSize has accepted the sizes, so each record has at least the
  // bytes of its smallest header. With a count of 0 the arrays are not touched and may be null.
  for (NInt i = 0; i < recordCount; ++i) {
    if (arPRecords[i] == nullptr) return nbase::Fail(N_E_ARGUMENT, texts::kRecordElementNull);
    const nbase::ByteReader record(arPRecords[i], arRecordSizes[i]);
    if (!record.HasSignature(kind.record->signature, kSignatureLength)) {
      return nbase::Fail(N_E_ARGUMENT, kind.texts->elementNotRecord);
    }
    // Tested before the size, so that a palm record given to a finger container, or the reverse,
    // is reported as the wrong kind and not as a size mismatch.
    if (IsOtherKind(kind, record)) {
      return nbase::Fail(N_E_ARGUMENT, kind.variants->elementOfOtherKind);
    }
    // The stored size is what a later walk steps by, so it must equal the size given.
    if (RecordSize(kind, record) != arRecordSizes[i]) {
      return nbase::Fail(N_E_ARGUMENT, kind.texts->elementSizeMismatch);
    }
  }
  return N_OK;
}

// Steps through the records by their stored sizes and fills whichever arrays are given. They are
// filled along the way, so after an error at the third record the first two entries are already
// set.
NResult WalkRecords(const ContainerKind& kind, nbase::ByteReader body, NInt recordCount,
                    const void** arRecords, NSizeType* arRecordSizes) {
  const std::uint32_t smallest = kind.record->smallestHeader;
  for (NInt i = 0; i < recordCount; ++i) {
    const std::uint64_t remaining = body.Remaining();
    if (remaining < smallest) return nbase::Fail(N_E_FORMAT, kind.texts->noSpaceForRecordHeader);
    const std::uint8_t* start = body.Current();
    const nbase::ByteReader record(start, remaining);
    // Every record must carry the expected signature; an unknown one is an error and is not
    // stepped over.
    if (!record.HasSignature(kind.record->signature, kSignatureLength)) {
      return nbase::Fail(N_E_FORMAT, kind.texts->notARecord);
    }
    if (IsOtherKind(kind, record)) return nbase::Fail(N_E_FORMAT, kind.variants->recordOfOtherKind);
    const std::uint32_t size = RecordSize(kind, record);
    // A record shorter than its own header would let the walk stall or
    // read a header that overlaps the next record.
    if (size < smallest) return nbase::Fail(N_E_FORMAT, kind.texts->notARecord);
    if (size > remaining) return nbase::Fail(N_E_FORMAT, kind.texts->noSpaceForRecord);
    if (arRecords != nullptr) arRecords[i] = start;
    if (arRecordSizes != nullptr) arRecordSizes[i] = size;
    body.Skip(size);
  }
  // The counted records must end exactly at the container's stated size.
  if (body.Remaining() != 0) return nbase::Fail(N_E_FORMAT, kind.texts->sizeGreaterThanExpected);
  return N_OK;
}

}  // namespace

NResult CalculateContainerSize(const ContainerKind& kind, NInt recordCount,
                               const NSizeType* arRecordSizes, NSizeType* pSize) {
  if (recordCount < 0) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, texts::kRecordCountNegative, u"recordCount");
  }
  // The count is stored in one byte, and PackContainer's fixed array has room for just this many
  // records.
  if (recordCount > kMaxTemplateRecordCount) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, kind.texts->recordCountTooLarge);
  }
  // An empty container needs no size array; its size is the bare header, 10 bytes.
  if (recordCount != 0) N_CHECK_NOT_NULL(arRecordSizes);
  N_CHECK_NOT_NULL(pSize);
  std::uint64_t size = kTemplateHeaderSize;
  for (NInt i = 0; i < recordCount; ++i) {
    if (arRecordSizes[i] < kind.record->smallestHeader) {
      return nbase::Fail(N_E_ARGUMENT, texts::kRecordSizeTooSmall);
    }
    size += arRecordSizes[i];
  }
  // The header holds the total in 32 bits. Two accepted records of 100 and 60 bytes give 170.
  if (size > UINT32_MAX) return nbase::Fail(N_E_OVERFLOW, kind.texts->sizeOverflow);
  *pSize = static_cast<NSizeType>(size);
  return N_OK;
}

NResult PackContainer(const ContainerKind& kind, NInt recordCount, const void* const* arPRecords,
                      const NSizeType* arRecordSizes, void* pBuffer, NSizeType bufferSize,
                      NSizeType* pSize) {
  NSizeType size = 0;
  // Also checks the count and the sizes, which the steps below rely on. Using a local keeps *pSize
  // unchanged if a later step fails.
  N_CHECK(CalculateContainerSize(kind, recordCount, arRecordSizes, &size));
  if (recordCount != 0) N_CHECK_NOT_NULL(arPRecords);
  N_CHECK_NOT_NULL(pBuffer);
  N_CHECK_NOT_NULL(pSize);
  if (bufferSize < size) return nbase::Fail(N_E_ARGUMENT, texts::kBufferSizeTooSmall);
  N_CHECK(CheckElements(kind, recordCount, arPRecords, arRecordSizes));

  // The records move first: the header must not overwrite a record that
  // still lies at the start of the buffer.
  std::array<Block, kMaxTemplateRecordCount> records{};
  // The count is at most 255 here, so the index stays within the array.
  for (NInt i = 0; i < recordCount; ++i) records[i] = Block{arPRecords[i], arRecordSizes[i]};
  const std::uint64_t moved =
      MoveBlocks(static_cast<std::uint8_t*>(pBuffer) + kTemplateHeaderSize,
                 std::span(records.data(), static_cast<std::size_t>(recordCount)));
  // The sum of the moved blocks must be the total without the header, or the size about to be
  // written would be wrong.
  if (moved != size - kTemplateHeaderSize) {
    return nbase::Fail(N_E_FAILED, kind.texts->totalLengthMismatch);
  }
  nbase::ByteWriter header(pBuffer, kTemplateHeaderSize);
  const bool written = header.PutBytes(kind.templateSignature, kSignatureLength) &&
                       header.PutU8(kContainerVersion) && header.PutU32(size) &&
                       header.PutU8(kTemplateHeaderSize) &&
                       header.PutU8(static_cast<std::uint8_t>(recordCount));
  // 3 + 1 + 4 + 1 + 1 bytes must end exactly where the first record begins.
  if (!written || header.Position() != kTemplateHeaderSize) {
    return nbase::Fail(N_E_FAILED, kind.texts->headerLengthMismatch);
  }
  *pSize = size;
  return N_OK;
}

NResult UnpackContainer(const ContainerKind& kind, const void* pBuffer, NSizeType bufferSize,
                        ContainerHeader& header, const void** arRecords, NSizeType* arRecordSizes) {
  N_CHECK_NOT_NULL(pBuffer);
  const nbase::ByteReader bytes(pBuffer, bufferSize);
  if (bufferSize < kSignatureLength) return nbase::Fail(N_E_END_OF_STREAM);
  if (!bytes.HasSignature(kind.templateSignature, kSignatureLength)) {
    if (!bytes.HasSignature(kind.record->signature, kSignatureLength)) {
      return nbase::Fail(N_E_FORMAT, kind.texts->invalidFormatIdentifier);
    }
    // A bare record has no container header, hence the zeros with a count of 1. Its reported size
    // is the buffer's length, not the size in its own header.
    header = ContainerHeader{0, 0, 0, 0, 1};
    if (arRecords != nullptr) arRecords[0] = pBuffer;
    if (arRecordSizes != nullptr) arRecordSizes[0] = bufferSize;
    return N_OK;
  }
  if (bufferSize < kTemplateHeaderSize) return nbase::Fail(N_E_END_OF_STREAM);
  const ContainerFields fields = ReadContainerFields(bytes);
  // A different minor version is accepted and passed on to the caller.
  if ((fields.version >> 4) != kContainerMajor) {
    return nbase::Fail(N_E_FORMAT, kind.texts->invalidVersion);
  }
  // A longer header is allowed; the records then start at the stated header size.
  if (fields.headerSize < kTemplateHeaderSize) {
    return nbase::Fail(N_E_FORMAT, kind.texts->headerSizeTooSmall);
  }
  // Keeps the start of the records within the container before the walk seeks there.
  if (fields.size < fields.headerSize) return nbase::Fail(N_E_FORMAT, kind.texts->sizeBelowHeader);
  // Bytes in the buffer beyond the stated size are allowed and ignored.
  if (bufferSize < fields.size) return nbase::Fail(N_E_END_OF_STREAM);

  // With both arrays null only the header is checked, so success then says nothing about the
  // records.
  if (arRecords != nullptr || arRecordSizes != nullptr) {
    nbase::ByteReader body(pBuffer, fields.size);
    body.Seek(fields.headerSize);
    N_CHECK(WalkRecords(kind, body, fields.recordCount, arRecords, arRecordSizes));
  }
  // Set only after the walk has succeeded, so a failure leaves the caller's header as it was.
  header = ContainerHeader{kContainerMajor, static_cast<NByte>(fields.version & 0x0F), fields.size,
                           fields.headerSize, fields.recordCount};
  return N_OK;
}

// Unpacks into a local header, so the scalar outputs change only on success. The arrays are passed
// straight through and may be partly filled after an error.
NResult UnpackContainerTo(const ContainerKind& kind, const void* pBuffer, NSizeType bufferSize,
                          NByte* pMajor, NByte* pMinor, NSizeType* pSize, NByte* pHeaderSize,
                          NInt* pRecordCount, const void** arRecords, NSizeType* arRecordSizes) {
  ContainerHeader header{};
  N_CHECK(UnpackContainer(kind, pBuffer, bufferSize, header, arRecords, arRecordSizes));
  if (pMajor != nullptr) *pMajor = header.major;
  if (pMinor != nullptr) *pMinor = header.minor;
  if (pSize != nullptr) *pSize = header.size;
  if (pHeaderSize != nullptr) *pHeaderSize = header.headerSize;
  if (pRecordCount != nullptr) *pRecordCount = header.recordCount;
  return N_OK;
}

// Finds the count without walking the records. For a container it checks the signature, the length
// of the fixed header and the major version, but not the stated sizes, so UnpackContainer may
// still refuse a buffer counted here.
NResult GetContainerRecordCount(const ContainerKind& kind, const void* pBuffer,
                                NSizeType bufferSize, NInt* pValue) {
  N_CHECK_NOT_NULL(pValue);
  N_CHECK_NOT_NULL(pBuffer);
  const nbase::ByteReader bytes(pBuffer, bufferSize);
  if (bufferSize < kSignatureLength) return nbase::Fail(N_E_END_OF_STREAM);
  if (bytes.HasSignature(kind.templateSignature, kSignatureLength)) {
    if (bufferSize < kTemplateHeaderSize) return nbase::Fail(N_E_END_OF_STREAM);
    const ContainerFields fields = ReadContainerFields(bytes);
    if ((fields.version >> 4) != kContainerMajor) {
      return nbase::Fail(N_E_FORMAT, kind.texts->invalidMajorVersion);
    }
    *pValue = fields.recordCount;
    return N_OK;
  }
  if (bytes.HasSignature(kind.record->signature, kSignatureLength)) {
    // A bare record counts as one, but only after its header prefix has been checked.
    N_CHECK(CheckRecordPrefix(*kind.record, bytes, kDefaultHeaderTexts));
    *pValue = 1;
    return N_OK;
  }
  return nbase::Fail(N_E_FORMAT, kind.texts->invalidFormatIdentifier);
}

}  // namespace nrec
