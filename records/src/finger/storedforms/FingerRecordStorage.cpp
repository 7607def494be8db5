/*
 * Chooses the stored version of a finger record and passes the work on to that version's reader or
 * writer. Loading goes through ReadIntoRecord, which resets the record, finds the version from the
 * first bytes and resets again if the read fails; creating a record and checking a buffer both
 * build on this path. Saving brings the record up to date first and then takes the version from
 * the high bits of the flags, or from the record's kind if they are zero. Version 1 is recognised
 * when loading but is written only through its own function.
 */
#include "finger/storedforms/FingerRecordStorage.h"

#include "common/RecordsTexts.h"
#include "common/StoredHeader.h"
#include "finger/FingerRecord.h"
#include "finger/FingerRecordRules.h"
#include "finger/storedforms/FingerStoredForms.h"

namespace nrec {

namespace {

// Checked before the version byte is read, so that byte is known to lie within the buffer.
constexpr std::uint64_t kSmallestSignedRecord = 19;
// Flags at or above this value carry a version number in the bits from NFR_VERSION_SHIFT up.
constexpr NUInt kFirstVersionFlag = 1u << NFR_VERSION_SHIFT;

// The version is found through a const reference, so the chosen reader starts with the position
// the caller's reader had. The default case can only be 3, as ReadStoredFingerVersion refuses
// other major numbers.
NResult ReadStoredForm(NFRecord& record, nbase::ByteReader bytes, NUInt flags, bool reload,
                       NFRecordInfo* pInfo) {
  StoredFingerVersion version{};
  N_CHECK(ReadStoredFingerVersion(bytes, version));
  switch (version.major) {
    case 1:
      return ReadFingerRecordV1(record, bytes, flags, reload, pInfo);
    case 2:
      return ReadFingerRecordV2(record, bytes, flags, reload, pInfo);
    default:
      return ReadFingerRecordV3(record, bytes, flags, reload, pInfo);
  }
}

// A failed read leaves the record as a reset left it, of the kind it was
// before: the reader may have taken the other kind from the stored header.
NResult ReadIntoRecord(NFRecord& record, const void* pBuffer, NSizeType bufferSize, NUInt flags,
                       bool reload, NFRecordInfo* pInfo) {
  ResetFingerRecord(record);
  const NInt resetImpressionType = record.ImpressionType;
  const NResult result =
      ReadStoredForm(record, nbase::ByteReader(pBuffer, bufferSize), flags, reload, pInfo);
  if (NFailed(result)) {
    // Has to come before the second reset, which otherwise would work on the kind that the failed
    // read left behind.
    record.ImpressionType = resetImpressionType;
    ResetFingerRecord(record);
    return nbase::PassUp(result);
  }
  return N_OK;
}

// Tests the fields that later steps of a save rely on. The impression type settles whether the
// record is a palm, and with it which positions and pattern classes are valid.
bool IsConsistent(const NFRecord& record) {
  const bool isPalm = IsPalmRecord(record);
  return record.ImpressionType >= 0 && record.ImpressionType <= kLastImpressionType &&
         IsValidPosition(isPalm, record.Position) &&
         IsValidPatternClass(isPalm, record.PatternClass) &&
         IsAllowedSubRecordMask(record.CbeffProductType, record.SubRecordMask) &&
         IsValidMinutiaFormat(record.MinutiaFormat) &&
         IsValidRidgeCountsType(record.RidgeCountsType);
}

}  // namespace

// A buffer without the signature is reported as version 1.0, which is an assumption and no proof
// that it holds such a record. With a signature, the high nibble is the major and the low nibble
// the minor number: 0x21 gives 2.1. The minor number is not checked here.
NResult ReadStoredFingerVersion(const nbase::ByteReader& bytes, StoredFingerVersion& version) {
  if (bytes.Size() < kFingerRecordSignatureLength) return nbase::Fail(N_E_END_OF_STREAM);
  if (!bytes.HasSignature(kFingerRecordSignature, kFingerRecordSignatureLength)) {
    version = {1, 0};
    return N_OK;
  }
  if (bytes.Size() < kSmallestSignedRecord) return nbase::Fail(N_E_END_OF_STREAM);
  const NByte versionByte = StoredHeaderByte(bytes, kFingerRecordVersionOffset);
  version = {static_cast<NByte>(versionByte >> 4), static_cast<NByte>(versionByte & 0x0F)};
  if (version.major != 2 && version.major != 3) {
    return nbase::Fail(N_E_FORMAT, texts::kInvalidFingerRecordMajorVersion);
  }
  return N_OK;
}

// The caller owns the record returned. The output handle is cleared before the other checks, so it
// is NULL after any failure, unless pHRecord itself is NULL.
NResult CreateFingerRecordFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                     NFRecordInfo* pInfo, HNObject* pHRecord) {
  if (pHRecord != nullptr) *pHRecord = nullptr;
  N_CHECK_NOT_NULL(pBuffer);
  N_CHECK_NOT_NULL(pHRecord);
  HNObject hRecord = nullptr;
  N_CHECK(CreateFingerRecord(false, 1, 1, 1, 1, flags, &hRecord));
  const NResult result =
      ReadIntoRecord(*AsFingerRecord(hRecord), pBuffer, bufferSize, flags, false, pInfo);
  // The handle has not been given out yet, so the record must be freed here or it would leak.
  if (NFailed(result)) {
    NObjectFree(hRecord);
    return nbase::PassUp(result);
  }
  *pHRecord = hRecord;
  return N_OK;
}

// A failed argument or state check leaves the record as it was, but once reading starts the old
// contents are gone, even if the read fails.
NResult LoadFingerRecord(HNObject hRecord, const void* pBuffer, NSizeType bufferSize, NUInt flags,
                         NFRecordInfo* pInfo) {
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  N_CHECK_NOT_NULL(pBuffer);
  NFRecord& record = *AsFingerRecord(hRecord);
  if (!record.IsLoadable && !record.HasNeighborGeometry) return nbase::Fail(N_E_INVALID_OPERATION);
  return ReadIntoRecord(record, pBuffer, bufferSize, flags, true, pInfo);
}

// Does a full load into a temporary record, so it accepts just what loading with flags 0 accepts,
// at the same cost.
NResult CheckFingerRecord(const void* pBuffer, NSizeType bufferSize) {
  HNObject hRecord = nullptr;
  N_CHECK(CreateFingerRecordFromMemory(pBuffer, bufferSize, 0, nullptr, &hRecord));
  NObjectFree(hRecord);
  return N_OK;
}

// A NULL buffer is accepted only with size 0, which is how NFRecordGetSizeV1 asks for the size
// alone.
NResult SaveFingerRecordV1(HNObject hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                           NSizeType* pSize) {
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  if (pSize == nullptr || (pBuffer == nullptr && bufferSize != 0)) {
    return nbase::Fail(N_E_ARGUMENT_NULL);
  }
  NFRecord& record = *AsFingerRecord(hRecord);
  N_CHECK(UpdateFingerRecord(record));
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
  // Runs before a writer is chosen, so a failed update leaves the buffer untouched.
  N_CHECK(UpdateFingerRecord(record));
  const bool isPalm = IsPalmRecord(record);
  // Everything from the shift up is read as one number, so a new flag bit placed there would
  // change the version. With no such bits, a palm gets 3 and a finger 2.
  const NUInt version = flags >= kFirstVersionFlag ? flags >> NFR_VERSION_SHIFT : (isPalm ? 3 : 2);
  if (version == 2 && isPalm) {
    return nbase::Fail(N_E_INVALID_OPERATION, texts::kPalmRecordInVersion2);
  }
  // An explicit 1 ends here too, since SaveFingerRecordV1 is the way to that form.
  if (version != 2 && version != 3) {
    return nbase::Fail(N_E_ARGUMENT, texts::kUnknownFingerRecordVersion);
  }
  return version == 2 ? WriteFingerRecordV2(record, pBuffer, bufferSize, flags, pSize)
                      : WriteFingerRecordV3(record, pBuffer, bufferSize, flags, pSize);
}

}  // namespace nrec
