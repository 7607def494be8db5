// The NFRecord exports on the whole record: life cycle, stored forms,
// sorting and truncation. Each clears the thread's error record first,
// except the load, which keeps it when it succeeds.
#include "finger/FingerRecord.h"
#include "finger/FingerRecordRules.h"
#include "finger/minutiae/MinutiaOrder.h"
#include "finger/storedforms/FingerRecordStorage.h"

using nrec::AsFingerRecord;

namespace {

// -12 without text unless maxCount is within the set's limit.
NResult CheckMaxCount(const NFRecord& record, NInt maxCount) {
  // Both ends are allowed, so 0 is a valid count.
  if (maxCount < 0 || maxCount > nrec::MaxMinutiaCount(nrec::IsPalmRecord(record))) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  return N_OK;
}

}  // namespace

NResult NFRecordCreate(uint16_t width, uint16_t height, uint16_t horzResolution,
                       uint16_t vertResolution, NUInt flags, HNFRecord* pHRecord) {
  return NFRecordCreateEx(NFalse, width, height, horzResolution, vertResolution, flags, pHRecord);
}

NResult NFRecordCreateEx(NBool isPalm, uint16_t width, uint16_t height, uint16_t horzResolution,
                         uint16_t vertResolution, NUInt flags, HNFRecord* pHRecord) {
  // The output handle is cleared before the sizes are checked, so a refused size leaves the caller
  // with NULL and not with an old handle.
  NErrorReset();
  N_CHECK_NOT_NULL(pHRecord);
  *pHRecord = nullptr;
  // LargestCoordinateInside divides by the resolution and needs a size of at least 1, so a zero is
  // refused before a record exists.
  if (width == 0 || height == 0 || horzResolution == 0 || vertResolution == 0) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  // Any nonzero isPalm counts as palm.
  return nrec::CreateFingerRecord(isPalm != NFalse, width, height, horzResolution, vertResolution,
                                  flags, pHRecord);
}

NResult NFRecordCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                 NFRecordInfo* pInfo, HNFRecord* pHRecord) {
  NErrorReset();
  return nrec::CreateFingerRecordFromMemory(pBuffer, bufferSize, flags, pInfo, pHRecord);
}

NResult NFRecordLoadFromMemory(HNFRecord hRecord, const void* pBuffer, NSizeType bufferSize,
                               NUInt flags, NFRecordInfo* pInfo) {
  return nrec::LoadFingerRecord(hRecord, pBuffer, bufferSize, flags, pInfo);
}

NResult NFRecordCheck(const void* pBuffer, NSizeType bufferSize) {
  NErrorReset();
  return nrec::CheckFingerRecord(pBuffer, bufferSize);
}

NResult NFRecordClone(HNFRecord hRecord, HNFRecord* pHClonedRecord) {
  NErrorReset();
  return nrec::CloneFingerRecord(hRecord, pHClonedRecord);
}

NResult NFRecordGetSize(HNFRecord hRecord, NUInt flags, NSizeType* pSize) {
  // A save with a NULL buffer of size 0 serves as the size query, so both go through the same
  // code.
  return NFRecordSaveToMemory(hRecord, nullptr, 0, flags, pSize);
}

NResult NFRecordSaveToMemory(HNFRecord hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                             NSizeType* pSize) {
  NErrorReset();
  return nrec::SaveFingerRecord(hRecord, pBuffer, bufferSize, flags, pSize);
}

// Does nothing and ignores its argument, so a call with NULL has no effect either.
void NFRecordInfoDispose(NFRecordInfo*) {}

NResult NFRecordSortMinutiae(HNFRecord hRecord, NUInt order) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  // Refused before the update, so a wrong order leaves the record untouched.
  if (!nrec::IsRecordSortOrder(order)) return nbase::Fail(N_E_ARGUMENT);
  NFRecord& record = *AsFingerRecord(hRecord);
  // Deferred sets must be parsed before sorting, or their minutiae would not be in the lists yet.
  N_CHECK(nrec::UpdateFingerRecord(record));
  // Stops at the first set that fails; the sets before it stay sorted.
  N_CHECK(nrec::ForEachPresentSubRecord(record, [order](NFSubRecord& subRecord) {
    return nrec::SortMinutiae(subRecord, order, nullptr);
  }));
  return N_OK;
}

NResult NFRecordTruncateMinutiaeByQuality(HNFRecord hRecord, NByte threshold, NInt maxCount) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  NFRecord& record = *AsFingerRecord(hRecord);
  // The threshold is an unsigned byte, so only the upper end needs a test: 100 passes, 101 is
  // refused.
  if (threshold > nrec::kMaxMinutiaQuality) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  // Checked ahead of the format test below, so a wrong maxCount is an error even in a record
  // without qualities.
  N_CHECK(CheckMaxCount(record, maxCount));
  // Without qualities every minutia has quality 0: there is nothing to rank.
  if ((record.MinutiaFormat & NFMF_HAS_QUALITY) == 0) return N_OK;
  N_CHECK(nrec::UpdateFingerRecord(record));
  // The limit holds for each set by itself, not for their sum: with mask 1 and maxCount 50, the
  // main set and the inverted set are each truncated with a limit of 50.
  N_CHECK(nrec::ForEachPresentSubRecord(record, [threshold, maxCount](NFSubRecord& subRecord) {
    return nrec::TruncateMinutiaeByQuality(subRecord, threshold, maxCount);
  }));
  return N_OK;
}

// Unlike the truncation by quality, this runs whatever the minutia format is, because it does not
// rank by the quality field.
NResult NFRecordTruncateMinutiae(HNFRecord hRecord, NInt maxCount) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  NFRecord& record = *AsFingerRecord(hRecord);
  N_CHECK(CheckMaxCount(record, maxCount));
  N_CHECK(nrec::UpdateFingerRecord(record));
  N_CHECK(nrec::ForEachPresentSubRecord(record, [maxCount](NFSubRecord& subRecord) {
    return nrec::TruncateMinutiaeByDistance(subRecord, maxCount);
  }));
  return N_OK;
}
