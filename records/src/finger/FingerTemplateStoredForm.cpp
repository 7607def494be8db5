// The finger template's container on raw buffers: the choice between "NFT"
// and "NPT", and the single-field readers that also take a bare record.
#include "nbase/NCheck.h"
#include "common/RecordsTexts.h"
#include "finger/FingerTemplate.h"

namespace nrec {

namespace {

constexpr std::uint64_t kSignatureLength = 3;
constexpr std::uint64_t kVersionOffset = 3;
constexpr std::uint8_t kFirstWideSizeMajor = 3;
constexpr std::uint64_t kV3ImpressionOffset = 10;
constexpr std::uint8_t kFirstPalmImpression = 10;
// The header of the versions before 3, with a 2-byte size field.
constexpr RecordHeaderKind kNarrowSizeFingerRecord = {{'N', 'F', 'R'}, 2, 19, 2};

bool HasWideSizeField(const nbase::ByteReader& record) {
  return (StoredHeaderByte(record, kVersionOffset) >> 4) >= kFirstWideSizeMajor;
}

// A bare record's kind, after the checks of the finger record's own
// single-field reader of the impression type. The kind is the one the
// unpackers give: a version 2 record is a finger record whatever its
// impression type says, since that version cannot store palm records.
NResult ReadBareRecordKind(const void* pBuffer, NSizeType bufferSize, bool& palm) {
  NInt impressionType = 0;
  N_CHECK(NFRecordGetImpressionTypeMem(pBuffer, bufferSize, &impressionType));
  palm = IsStoredPalmRecord(nbase::ByteReader(pBuffer, bufferSize));
  return N_OK;
}

// What the single-field readers read: the kind and the record count of a
// stored template, or of a bare record.
NResult ReadKindAndCount(const void* pBuffer, NSizeType bufferSize, bool& palm, NInt& count) {
  N_CHECK_NOT_NULL(pBuffer);
  const nbase::ByteReader bytes(pBuffer, bufferSize);
  if (bytes.HasSignature(kStoredFingerRecord.signature, kSignatureLength)) {
    N_CHECK(ReadBareRecordKind(pBuffer, bufferSize, palm));
    count = 1;
    return N_OK;
  }
  const ContainerKind& container = FingerContainerFor(pBuffer, bufferSize);
  N_CHECK(GetContainerRecordCount(container, pBuffer, bufferSize, &count));
  palm = container.variants->palm;
  return N_OK;
}

}  // namespace

bool IsStoredPalmRecord(const nbase::ByteReader& record) {
  return HasWideSizeField(record) &&
         StoredHeaderByte(record, kV3ImpressionOffset) >= kFirstPalmImpression;
}

std::uint32_t StoredFingerRecordSize(const nbase::ByteReader& record) {
  return StoredRecordSize(HasWideSizeField(record) ? kStoredFingerRecord : kNarrowSizeFingerRecord,
                          record);
}

const ContainerKind& FingerContainerFor(const void* pBuffer, NSizeType bufferSize) {
  if (pBuffer == nullptr) return kFingerContainer;
  const nbase::ByteReader bytes(pBuffer, bufferSize);
  const bool palm = bytes.HasSignature(kPalmContainer.templateSignature, kSignatureLength) ||
                    (bytes.HasSignature(kStoredFingerRecord.signature, kSignatureLength) &&
                     IsStoredPalmRecord(bytes));
  return FingerContainer(palm);
}

}  // namespace nrec

NResult NFTemplateCalculateSize(NBool isPalm, NInt recordCount, const NSizeType* arRecordSizes,
                                NSizeType* pSize) {
  NErrorReset();
  return nrec::CalculateContainerSize(nrec::FingerContainer(isPalm != NFalse), recordCount,
                                      arRecordSizes, pSize);
}

NResult NFTemplatePack(NBool isPalm, NInt recordCount, const void* const* arPRecords,
                       const NSizeType* arRecordSizes, void* pBuffer, NSizeType bufferSize,
                       NSizeType* pSize) {
  NErrorReset();
  return nrec::PackContainer(nrec::FingerContainer(isPalm != NFalse), recordCount, arPRecords,
                             arRecordSizes, pBuffer, bufferSize, pSize);
}

NResult NFTemplateUnpack(const void* pBuffer, NSizeType bufferSize, NBool* pIsPalm, NByte* pMajor,
                         NByte* pMinor, NSizeType* pSize, NByte* pHeaderSize, NInt* pRecordCount,
                         const void** arRecords, NSizeType* arRecordSizes) {
  const nrec::ContainerKind& container = nrec::FingerContainerFor(pBuffer, bufferSize);
  const NResult result =
      nrec::UnpackContainerTo(container, pBuffer, bufferSize, pMajor, pMinor, pSize, pHeaderSize,
                              pRecordCount, arRecords, arRecordSizes);
  if (NSucceeded(result) && pIsPalm != nullptr) {
    *pIsPalm = container.variants->palm ? NTrue : NFalse;
  }
  return result;
}

NResult NFTemplateIsPalmMem(const void* pBuffer, NSizeType bufferSize, NBool* pValue) {
  NErrorReset();
  N_CHECK_NOT_NULL(pValue);
  bool palm = false;
  NInt count = 0;
  N_CHECK(nrec::ReadKindAndCount(pBuffer, bufferSize, palm, count));
  *pValue = palm ? NTrue : NFalse;
  return N_OK;
}

NResult NFTemplateGetRecordCountMem(const void* pBuffer, NSizeType bufferSize, NInt* pValue) {
  NErrorReset();
  N_CHECK_NOT_NULL(pValue);
  bool palm = false;
  N_CHECK(nrec::ReadKindAndCount(pBuffer, bufferSize, palm, *pValue));
  return N_OK;
}
