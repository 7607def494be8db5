/*
 * Loads, checks and saves finger and palm records, choosing which stored form is read or written.
 * A load resets the record, picks a reader from the signature and the version byte, and resets the
 * record again if that reader fails. A save tests the record's header fields, brings the record up
 * to date, settles the version from the flags or the kind of record, and checks the items before a
 * writer runs. That order matters, because the writers expect a record that is already consistent,
 * updated and valid. The version 1 save has its own entry point and is not reached through the
 * version flags.
 */
#include "FingerRecordStorage.h"

#include "FingerRecord.h"
#include "FingerRecordRules.h"
#include "FingerStoredForms.h"
#include "RecordsTexts.h"

namespace nrec {

namespace {

// A character array rather than a string literal, so that sizeof gives 3 with no terminating zero
// counted.
constexpr char kSignature[] = {'N', 'F', 'R'};
constexpr std::uint64_t kSignatureLength = sizeof(kSignature);
constexpr std::uint64_t kSmallestSignedRecord = 19;
constexpr std::uint64_t kVersionOffset = 3;
// The version number occupies the flag bits from NFR_VERSION_SHIFT up. Flags below this value
// therefore name no version, and the save picks one itself.
constexpr NUInt kFirstVersionFlag = 1u << NFR_VERSION_SHIFT;

// Versions 2 and 3 begin with the signature; any other beginning is version 1.
NResult ReadStoredForm(NFRecord& record, ByteReader bytes, NUInt flags, bool reload,
                       NFRecordInfo* pInfo) {
  // With fewer than three bytes the signature cannot be compared, so such a buffer is refused
  // instead of being taken for version 1.
  if (bytes.Size() < kSignatureLength) return nbase::Fail(N_E_END_OF_STREAM);
  if (!bytes.HasSignature(kSignature, kSignatureLength)) {
    return ReadFingerRecordV1(record, bytes, flags, reload, pInfo);
  }
  if (bytes.Size() < kSmallestSignedRecord) return nbase::Fail(N_E_END_OF_STREAM);
  // The version is read through a copy, so that the chosen reader still gets the bytes from their
  // beginning.
  ByteReader header = bytes;
  NByte version = 0;
  header.Seek(kVersionOffset);
  header.ReadU8(version);
  // Only the high four bits, the major version, choose the reader: 0x21 gives 2 and 0x30 gives 3,
  // while 0x1F gives 1 and is a format error.
  switch (version >> 4) {
    case 2:
      return ReadFingerRecordV2(record, bytes, flags, reload, pInfo);
    case 3:
      return ReadFingerRecordV3(record, bytes, flags, reload, pInfo);
    default:
      return nbase::Fail(N_E_FORMAT, texts::kInvalidFingerRecordMajorVersion);
  }
}

// A failed read leaves the record as a reset left it.
NResult ReadIntoRecord(NFRecord& record, const void* pBuffer, NSizeType bufferSize, NUInt flags,
                       bool reload, NFRecordInfo* pInfo) {
  // The readers expect a reset record, so the old contents are gone as soon as a reload starts,
  // even if it then fails.
  ResetFingerRecord(record);
  const NResult result =
      ReadStoredForm(record, ByteReader(pBuffer, bufferSize), flags, reload, pInfo);
  if (NFailed(result)) {
    ResetFingerRecord(record);
    return nbase::PassUp(result);
  }
  return N_OK;
}

// Whether the record is a palm record decides which positions and pattern classes are valid, so a
// position that suits a finger is judged by the palm rules once ImpressionType says palm.
bool IsConsistent(const NFRecord& record) {
  const bool isPalm = IsPalmRecord(record);
  return record.ImpressionType >= 0 && record.ImpressionType <= kLastImpressionType &&
         IsValidPosition(isPalm, record.Position) &&
         IsValidPatternClass(isPalm, record.PatternClass) &&
         IsAllowedSubRecordMask(record.CbeffProductType, record.SubRecordMask) &&
         IsValidMinutiaFormat(record.MinutiaFormat) &&
         IsValidRidgeCountsType(record.RidgeCountsType);
}

template <typename Item>
NResult ValidateStoredItems(const NFRecord& record, const NList<Item>& items) {
  for (NInt i = 0; i < items.Count; ++i) {
    const Item& item = items.Items[i];
    N_CHECK(ValidateItem(record, item));
    if (!IsInsideImage(record, item.X, item.Y)) return nbase::Fail(N_E_ARGUMENT);
  }
  return N_OK;
}

// Every item that a save writes must be one that the readers take back: the
// extractor may have written items in place, and a palm record may hold
// points beyond its image, which no stored form keeps.
NResult ValidateStoredItems(NFRecord& record, NUInt flags) {
  N_CHECK(ForEachPresentSubRecord(record, [&record](const NFSubRecord& subRecord) {
    return ValidateStoredItems(record, subRecord.Minutiae);
  }));
  // Cores, deltas and double cores are tested only when they will be written: with
  // NFR_SKIP_SINGULAR_POINTS a core outside the image does not stop the save.
  if ((flags & NFR_SKIP_SINGULAR_POINTS) == 0) {
    N_CHECK(ValidateStoredItems(record, record.Cores));
    N_CHECK(ValidateStoredItems(record, record.Deltas));
    N_CHECK(ValidateStoredItems(record, record.DoubleCores));
  }
  return N_OK;
}

}  // namespace

NResult CreateFingerRecordFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                     NFRecordInfo* pInfo, HNObject* pHRecord) {
  // The output is cleared before the other tests, so a caller never finds an old handle there
  // after a failure.
  if (pHRecord != nullptr) *pHRecord = nullptr;
  N_CHECK_NOT_NULL(pBuffer);
  N_CHECK_NOT_NULL(pHRecord);
  HNObject hRecord = nullptr;
  N_CHECK(CreateFingerRecord(false, 1, 1, 1, 1, flags, &hRecord));
  const NResult result =
      ReadIntoRecord(*AsFingerRecord(hRecord), pBuffer, bufferSize, flags, false, pInfo);
  if (NFailed(result)) {
    // The handle has not been given out yet, so a failed read must free the record here or it
    // would leak.
    NObjectFree(hRecord);
    return nbase::PassUp(result);
  }
  *pHRecord = hRecord;
  return N_OK;
}

NResult LoadFingerRecord(HNObject hRecord, const void* pBuffer, NSizeType bufferSize, NUInt flags,
                         NFRecordInfo* pInfo) {
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  N_CHECK_NOT_NULL(pBuffer);
  NFRecord& record = *AsFingerRecord(hRecord);
  // Either creation flag is enough to allow a reload. The refusal comes before the reset, so a
  // record that may not be reloaded keeps its contents.
  if (!record.IsLoadable && !record.HasNeighborGeometry) return nbase::Fail(N_E_INVALID_OPERATION);
  return ReadIntoRecord(record, pBuffer, bufferSize, flags, true, pInfo);
}

// A check is a complete load into a temporary record with no flags, so it accepts exactly what
// such a load accepts.
NResult CheckFingerRecord(const void* pBuffer, NSizeType bufferSize) {
  HNObject hRecord = nullptr;
  N_CHECK(CreateFingerRecordFromMemory(pBuffer, bufferSize, 0, nullptr, &hRecord));
  NObjectFree(hRecord);
  return N_OK;
}

NResult SaveFingerRecordV1(HNObject hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                           NSizeType* pSize) {
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  if (pSize == nullptr || (pBuffer == nullptr && bufferSize != 0)) {
    return nbase::Fail(N_E_ARGUMENT_NULL);
  }
  NFRecord& record = *AsFingerRecord(hRecord);
  N_CHECK(UpdateFingerRecord(record));
  // A size query skips the item checks, so it can succeed where the save itself then fails on an
  // invalid minutia or singular point.
  if (pBuffer != nullptr) N_CHECK(ValidateStoredItems(record, flags));
  return WriteFingerRecordV1(record, pBuffer, bufferSize, flags, pSize);
}

NResult SaveFingerRecord(HNObject hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                         NSizeType* pSize) {
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  N_CHECK_NOT_NULL(pSize);
  if (pBuffer == nullptr && bufferSize != 0) {
    return nbase::Fail(N_E_ARGUMENT_NULL, u"pBuffer is NULL", u"pBuffer");
  }
  NFRecord& record = *AsFingerRecord(hRecord);
  if (!IsConsistent(record)) return nbase::Fail(N_E_ARGUMENT);
  N_CHECK(UpdateFingerRecord(record));
  const bool isPalm = IsPalmRecord(record);
  // With no version in the flags a palm record gets version 3 and a finger record version 2.
  // Asking for version 3 is allowed for both; asking for 1 ends in the unknown version error
  // below.
  const NUInt version = flags >= kFirstVersionFlag ? flags >> NFR_VERSION_SHIFT : (isPalm ? 3 : 2);
  if (version == 2 && isPalm) {
    return nbase::Fail(N_E_INVALID_OPERATION, texts::kPalmRecordInVersion2);
  }
  if (version != 2 && version != 3) {
    return nbase::Fail(N_E_ARGUMENT, texts::kUnknownFingerRecordVersion);
  }
  if (pBuffer != nullptr) N_CHECK(ValidateStoredItems(record, flags));
  return version == 2 ? WriteFingerRecordV2(record, pBuffer, bufferSize, flags, pSize)
                      : WriteFingerRecordV3(record, pBuffer, bufferSize, flags, pSize);
}

}  // namespace nrec
