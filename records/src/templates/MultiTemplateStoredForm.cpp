/*
 * Packs up to four stored templates, one per modality, into one buffer behind a 10-byte header,
 * and finds them again in such a buffer without copying them. The exported functions at the end
 * gather their loose arguments into arrays indexed by PartIndex and hand them to the functions in
 * the namespace. Packing checks its arguments, then moves the parts, then writes the header; the
 * order matters because the parts may lie in the output buffer itself. Unpacking takes either the
 * packed form or one bare template or record, and the pointers it gives out point into the
 * caller's buffer.
 */
#include "templates/MultiTemplateStoredForm.h"

#include "bytes/ByteCursor.h"
#include "nbase/NCheck.h"
#include "NTemplate.h"
#include "finger/FingerTemplate.h"
#include "templates/BlockMoves.h"

namespace nrec {

namespace {

// The zero is part of the signature, so sizeof gives 3, the same length as the parts' signatures.
constexpr char kSignature[] = {'N', 'T', '\0'};
constexpr std::uint64_t kSignatureLength = sizeof(kSignature);
// The major version is the high four bits and the minor the low four: 0x10 is 1.0.
constexpr std::uint8_t kVersion = 0x10;
constexpr std::uint8_t kMajor = 1;
// 3 bytes of signature, 1 of version, 4 of total size, 1 of header size and 1 of part count.
constexpr std::uint32_t kHeaderSize = 10;
// A part is a stored template or record; each begins with its signature,
// version and a size field, and none is shorter than the container header.
constexpr std::uint32_t kSmallestPart = 10;
// The size field follows 3 bytes of signature and 1 of version.
constexpr std::uint64_t kPartSizeOffset = 4;

// The part that a bare stored template or record is taken as, or
// kPartCount for none.
int BarePartIndex(const nbase::ByteReader& bytes) {
  struct Route {
    char signature[3];
    int index;
  };
  // A template and a record of the same modality lead to the same part. The finger record's
  // signature is left out because it does not settle the part by itself.
  static constexpr Route kRoutes[] = {
      {{'N', 'F', 'T'}, kFingersIndex}, {{'N', 'L', 'T'}, kFacesIndex},
      {{'N', 'L', 'R'}, kFacesIndex},   {{'N', 'E', 'T'}, kIrisesIndex},
      {{'N', 'E', 'R'}, kIrisesIndex},  {{'N', 'P', 'T'}, kPalmsIndex},
  };
  // Finger and palm records share this signature, so the record's content has to decide between
  // them.
  if (bytes.HasSignature(kStoredFingerRecord.signature, kSignatureLength)) {
    return IsStoredPalmRecord(bytes) ? kPalmsIndex : kFingersIndex;
  }
  for (const Route& route : kRoutes) {
    if (bytes.HasSignature(route.signature, kSignatureLength)) return route.index;
  }
  return kPartCount;
}

// The part of a stored "NT" form with this signature, or kPartCount for a
// part of an unknown kind.
int StoredPartIndex(const nbase::ByteReader& part) {
  // Only template signatures match here; a bare record inside an "NT" form counts as an unknown
  // kind.
  for (int i = 0; i < kPartCount; ++i) {
    if (part.HasSignature(kPartKinds[i].signature, kSignatureLength)) return i;
  }
  return kPartCount;
}

// Reads the size that a part states in its own header. The reader is taken by value, so seeking
// does not move the caller's position. Callers first make sure of at least 10 bytes, which covers
// the field at bytes 4 to 7.
std::uint32_t StoredPartSize(nbase::ByteReader part) {
  std::uint32_t size = 0;
  part.Seek(kPartSizeOffset);
  part.ReadU32(size);
  return size;
}

// A size of 0 means an absent part and passes; 1 to 9 is refused, and 10 is the smallest size
// accepted.
NResult CheckPartSizes(const PartSizes& sizes) {
  for (int i = 0; i < kPartCount; ++i) {
    if (sizes[i] != 0 && sizes[i] < kSmallestPart) {
      return nbase::Fail(N_E_ARGUMENT, kPartKinds[i].texts->sizeTooSmall);
    }
  }
  return N_OK;
}

// Sizes that passed CheckPartSizes.
NResult SumPartSizes(const PartSizes& sizes, NSizeType& size) {
  std::uint64_t sum = kHeaderSize;
  for (const NSizeType partSize : sizes) sum += partSize;
  // The total has to fit the header's 32-bit size field. Sizes 100, 0, 50 and 0 give 10 + 100 + 50
  // = 160.
  if (sum > UINT32_MAX) return nbase::Fail(N_E_OVERFLOW, texts::kMultiTemplateSizeOverflow);
  size = static_cast<NSizeType>(sum);
  return N_OK;
}

// Checks every part given before anything is written. A pointer given with
// size 0 has no stored size to compare and is refused as a mismatch.
NResult CheckParts(const PartPointers& parts, const PartSizes& sizes) {
  for (int i = 0; i < kPartCount; ++i) {
    if (parts[i] == nullptr) continue;
    const PartTexts& texts = *kPartKinds[i].texts;
    if (sizes[i] == 0) return nbase::Fail(N_E_ARGUMENT, texts.sizeMismatch);
    const nbase::ByteReader part(parts[i], sizes[i]);
    if (!part.HasSignature(kPartKinds[i].signature, kSignatureLength)) {
      return nbase::Fail(N_E_ARGUMENT, texts.notAPart);
    }
    // Unpacking steps from part to part by the stored sizes, so a part whose own size differs from
    // the given one would make the walk lose its place.
    if (StoredPartSize(part) != sizes[i]) return nbase::Fail(N_E_ARGUMENT, texts.sizeMismatch);
  }
  return N_OK;
}

// Steps through the body, which starts at the first part and ends at the total size from the
// header. Each part's stored size gives the start of the next, so it is checked against the bytes
// left before it is used.
NResult WalkParts(nbase::ByteReader body, std::uint8_t partCount, StoredParts& stored) {
  for (std::uint8_t i = 0; i < partCount; ++i) {
    const std::uint64_t remaining = body.Remaining();
    if (remaining < kSmallestPart) return nbase::Fail(N_E_FORMAT, texts::kNoSpaceForPartHeader);
    const nbase::ByteReader part(body.Current(), remaining);
    const std::uint32_t size = StoredPartSize(part);
    // A part shorter than a header would let the walk stall on it or read a
    // header that overlaps the next part.
    if (size < kSmallestPart) return nbase::Fail(N_E_FORMAT, texts::kNoSpaceForPartHeader);
    if (size > remaining) return nbase::Fail(N_E_FORMAT, texts::kNoSpaceForPart);
    const int index = StoredPartIndex(part);
    // A part of an unknown kind is stepped over by its size but still uses up one of partCount.
    // The order of the parts is not checked.
    if (index != kPartCount) {
      StoredPart& found = stored.parts[index];
      // There is one slot for each kind, so a second part of a known kind is an error rather than
      // a replacement.
      if (found.data != nullptr) {
        return nbase::Fail(N_E_FORMAT, kPartKinds[index].texts->duplicate);
      }
      found = StoredPart{body.Current(), size};
    }
    body.Skip(size);
  }
  // The parts counted in the header must fill the body exactly.
  if (body.Remaining() != 0) {
    return nbase::Fail(N_E_FORMAT, texts::kMultiTemplateSizeGreaterThanExpected);
  }
  return N_OK;
}

}  // namespace

NResult CalculatePartsSize(const PartSizes& sizes, NSizeType* pSize) {
  // The sizes are checked before pSize, so a bad size is the error reported even when pSize is
  // null too.
  N_CHECK(CheckPartSizes(sizes));
  N_CHECK_NOT_NULL(pSize);
  return SumPartSizes(sizes, *pSize);
}

NResult PackParts(const PartPointers& parts, const PartSizes& sizes, void* pBuffer,
                  NSizeType bufferSize, NSizeType* pSize) {
  // A null pointer is allowed only with size 0. This also makes the total from the sizes agree
  // with the parts that are moved later.
  for (int i = 0; i < kPartCount; ++i) {
    if (parts[i] == nullptr && sizes[i] != 0) {
      const PartTexts& texts = *kPartKinds[i].texts;
      return nbase::Fail(N_E_ARGUMENT_NULL, texts.pointerNull, texts.pointerName);
    }
  }
  N_CHECK(CheckPartSizes(sizes));
  N_CHECK_NOT_NULL(pSize);
  // Kept in a local so that the caller's *pSize is set only once the whole pack has succeeded.
  NSizeType size = 0;
  N_CHECK(SumPartSizes(sizes, size));
  N_CHECK_NOT_NULL(pBuffer);
  if (bufferSize < size) return nbase::Fail(N_E_ARGUMENT, texts::kBufferSizeTooSmall);
  N_CHECK(CheckParts(parts, sizes));

  // The parts move first: the header must not overwrite a part that still
  // lies at the start of the buffer.
  std::array<Block, kPartCount> present{};
  // Absent parts leave no gap: with only finger and iris given, they become present[0] and
  // present[1], and partCount is 2.
  std::uint8_t partCount = 0;
  for (int i = 0; i < kPartCount; ++i) {
    if (parts[i] != nullptr) present[partCount++] = Block{parts[i], sizes[i]};
  }
  const std::uint64_t moved = MoveBlocks(static_cast<std::uint8_t*>(pBuffer) + kHeaderSize,
                                         std::span(present.data(), partCount));
  if (moved != size - kHeaderSize) {
    return nbase::Fail(N_E_FAILED, texts::kMultiTemplateTotalLengthMismatch);
  }
  nbase::ByteWriter header(pBuffer, kHeaderSize);
  const bool written = header.PutBytes(kSignature, kSignatureLength) && header.PutU8(kVersion) &&
                       header.PutU32(static_cast<std::uint32_t>(size)) &&
                       header.PutU8(kHeaderSize) && header.PutU8(partCount);
  if (!written || header.Position() != kHeaderSize) {
    return nbase::Fail(N_E_FAILED, texts::kMultiTemplateHeaderLengthMismatch);
  }
  *pSize = size;
  return N_OK;
}

NResult UnpackParts(const void* pBuffer, NSizeType bufferSize, bool walkParts,
                    StoredParts& stored) {
  N_CHECK_NOT_NULL(pBuffer);
  if (bufferSize < kSignatureLength) return nbase::Fail(N_E_END_OF_STREAM);
  nbase::ByteReader bytes(pBuffer, bufferSize);
  // Clears what the caller passed in, so the header fields read as zeros for a bare part and
  // absent parts as null and 0.
  stored = StoredParts{};
  if (!bytes.HasSignature(kSignature, kSignatureLength)) {
    const int index = BarePartIndex(bytes);
    if (index == kPartCount) return nbase::Fail(N_E_FORMAT, texts::kInvalidMultiTemplateFormat);
    // The whole buffer counts as the part; the size in the part's own header is not compared with
    // it.
    stored.parts[index] = StoredPart{pBuffer, bufferSize};
    return N_OK;
  }
  if (bufferSize < kHeaderSize) return nbase::Fail(N_E_END_OF_STREAM);
  std::uint8_t version = 0;
  std::uint32_t size = 0;
  std::uint8_t headerSize = 0;
  std::uint8_t partCount = 0;
  // The fields are read in stored order. The length check above guarantees all 10 bytes.
  bytes.Seek(kSignatureLength);
  bytes.ReadU8(version);
  bytes.ReadU32(size);
  bytes.ReadU8(headerSize);
  bytes.ReadU8(partCount);
  // Only the major version has to match; 0x13 is accepted and reported as 1.3.
  if ((version >> 4) != kMajor) return nbase::Fail(N_E_FORMAT, texts::kInvalidMultiTemplateVersion);
  // A longer header is accepted, and the walk then starts after headerSize bytes rather than after
  // 10.
  if (headerSize < kHeaderSize) {
    return nbase::Fail(N_E_FORMAT, texts::kMultiTemplateHeaderSizeTooSmall);
  }
  if (size < headerSize) return nbase::Fail(N_E_FORMAT, texts::kMultiTemplateSizeBelowHeader);
  // The buffer may be longer than the form: with size 160 in a 200-byte buffer, the last 40 bytes
  // are ignored.
  if (bufferSize < size) return nbase::Fail(N_E_END_OF_STREAM);
  // Without the walk, the parts stay empty and errors in the body go unnoticed.
  if (walkParts) {
    nbase::ByteReader body(pBuffer, size);
    body.Seek(headerSize);
    N_CHECK(WalkParts(body, partCount, stored));
  }
  stored.major = kMajor;
  stored.minor = static_cast<NByte>(version & 0x0F);
  stored.size = size;
  stored.headerSize = headerSize;
  return N_OK;
}

}  // namespace nrec

// The sizes must be listed in PartIndex order, since the position in the array alone tells which
// part a size belongs to.
NResult NTemplateCalculateSize(NSizeType fingersTemplateSize, NSizeType facesTemplateSize,
                               NSizeType irisesTemplateSize, NSizeType palmsTemplateSize,
                               NSizeType* pSize) {
  NErrorReset();
  return nrec::CalculatePartsSize(
      {fingersTemplateSize, facesTemplateSize, irisesTemplateSize, palmsTemplateSize}, pSize);
}

NResult NTemplatePack(const void* pFingersTemplate, NSizeType fingersTemplateSize,
                      const void* pFacesTemplate, NSizeType facesTemplateSize,
                      const void* pIrisesTemplate, NSizeType irisesTemplateSize,
                      const void* pPalmsTemplate, NSizeType palmsTemplateSize, void* pBuffer,
                      NSizeType bufferSize, NSizeType* pSize) {
  NErrorReset();
  return nrec::PackParts(
      {pFingersTemplate, pFacesTemplate, pIrisesTemplate, pPalmsTemplate},
      {fingersTemplateSize, facesTemplateSize, irisesTemplateSize, palmsTemplateSize}, pBuffer,
      bufferSize, pSize);
}

NResult NTemplateUnpack(const void* pBuffer, NSizeType bufferSize, NByte* pMajor, NByte* pMinor,
                        NSizeType* pSize, NByte* pHeaderSize, const void** ppFingersTemplate,
                        NSizeType* pFingersTemplateSize, const void** ppFacesTemplate,
                        NSizeType* pFacesTemplateSize, const void** ppIrisesTemplate,
                        NSizeType* pIrisesTemplateSize, const void** ppPalmsTemplate,
                        NSizeType* pPalmsTemplateSize) {
  const std::array<const void**, nrec::kPartCount> data = {ppFingersTemplate, ppFacesTemplate,
                                                           ppIrisesTemplate, ppPalmsTemplate};
  const std::array<NSizeType*, nrec::kPartCount> sizes = {pFingersTemplateSize, pFacesTemplateSize,
                                                          pIrisesTemplateSize, pPalmsTemplateSize};
  bool partsWanted = false;
  for (int i = 0; i < nrec::kPartCount; ++i) {
    // The part outputs are cleared up front, so they hold null and 0 after a failure; the header
    // outputs are left as they were.
    if (data[i] != nullptr) *data[i] = nullptr;
    if (sizes[i] != nullptr) *sizes[i] = 0;
    // One requested pointer or size is enough to need the walk; a caller that wants only header
    // fields skips it.
    partsWanted = partsWanted || data[i] != nullptr || sizes[i] != nullptr;
  }
  nrec::StoredParts stored;
  const NResult result = nrec::UnpackParts(pBuffer, bufferSize, partsWanted, stored);
  if (NFailed(result)) return result;
  if (pMajor != nullptr) *pMajor = stored.major;
  if (pMinor != nullptr) *pMinor = stored.minor;
  if (pSize != nullptr) *pSize = stored.size;
  if (pHeaderSize != nullptr) *pHeaderSize = stored.headerSize;
  for (int i = 0; i < nrec::kPartCount; ++i) {
    // The pointer leads into pBuffer, so it is valid only as long as that buffer is.
    if (data[i] != nullptr) *data[i] = stored.parts[i].data;
    if (sizes[i] != nullptr) *sizes[i] = stored.parts[i].size;
  }
  return N_OK;
}
