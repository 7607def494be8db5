// Getters and setters of the finger record's header fields. Each clears the
// thread's error record first, except NFRecordSetRidgeCountsType, which keeps
// it when it succeeds.
#include "common/RecordFields.h"
#include "finger/FingerRecord.h"
#include "finger/FingerRecordRules.h"

using nrec::AsFingerRecord;

namespace {

// The field pointer fixes T, so a getter whose output type differs from its field does not
// compile. Header fields are read without an update of the record, so deferred sets stay deferred.
template <typename T>
NResult GetField(HNFRecord hRecord, T NFRecord::*field, T* pValue) {
  return nrec::GetRecordField(hRecord, NFRecordTypeOf(), field, pValue, nullptr);
}

// Stores value when it is valid for the record's kind (finger or palm), else
// -12 without text.
NResult SetKindField(HNFRecord hRecord, NInt NFRecord::*field, NInt value,
                     bool (*isValid)(bool isPalm, NInt value)) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  NFRecord& record = *AsFingerRecord(hRecord);
  // The kind comes from the current ImpressionType, so setting that very field cannot turn a
  // finger record into a palm record: a finger record takes 0 to 9, a palm record 10 to 15. A
  // refused value leaves the field as it was.
  if (!isValid(nrec::IsPalmRecord(record), value)) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  record.*field = value;
  return N_OK;
}

// Gives every minutia of every set the neutral value of each field whose
// format bit is cleared.
void MaskAllMinutiae(NFRecord& record, NInt minutiaFormat) {
  // Covers the sets whose mask bit is clear too, so no set keeps a value that the format has
  // dropped.
  for (NFSubRecord NFRecord::*member : nrec::kSubRecords) {
    NList<NFMinutia>& minutiae = (record.*member).Minutiae;
    for (NInt i = 0; i < minutiae.Count; ++i) {
      minutiae.Items[i] = nrec::MaskedMinutia(minutiae.Items[i], minutiaFormat);
    }
  }
}

}  // namespace

NResult NFRecordGetWidth(HNFRecord hRecord, uint16_t* pValue) {
  return GetField(hRecord, &NFRecord::Width, pValue);
}

NResult NFRecordGetHeight(HNFRecord hRecord, uint16_t* pValue) {
  return GetField(hRecord, &NFRecord::Height, pValue);
}

NResult NFRecordGetHorzResolution(HNFRecord hRecord, uint16_t* pValue) {
  return GetField(hRecord, &NFRecord::HorzResolution, pValue);
}

NResult NFRecordGetVertResolution(HNFRecord hRecord, uint16_t* pValue) {
  return GetField(hRecord, &NFRecord::VertResolution, pValue);
}

NResult NFRecordGetPosition(HNFRecord hRecord, NInt* pValue) {
  return GetField(hRecord, &NFRecord::Position, pValue);
}

NResult NFRecordSetPosition(HNFRecord hRecord, NInt value) {
  return SetKindField(hRecord, &NFRecord::Position, value, nrec::IsValidPosition);
}

NResult NFRecordGetImpressionType(HNFRecord hRecord, NInt* pValue) {
  return GetField(hRecord, &NFRecord::ImpressionType, pValue);
}

NResult NFRecordSetImpressionType(HNFRecord hRecord, NInt value) {
  return SetKindField(hRecord, &NFRecord::ImpressionType, value, nrec::IsValidImpressionType);
}

NResult NFRecordGetPatternClass(HNFRecord hRecord, NInt* pValue) {
  return GetField(hRecord, &NFRecord::PatternClass, pValue);
}

NResult NFRecordSetPatternClass(HNFRecord hRecord, NInt value) {
  return SetKindField(hRecord, &NFRecord::PatternClass, value, nrec::IsValidPatternClass);
}

NResult NFRecordGetQuality(HNFRecord hRecord, NByte* pValue) {
  return GetField(hRecord, &NFRecord::Quality, pValue);
}

NResult NFRecordSetQuality(HNFRecord hRecord, NByte value) {
  return nrec::SetRecordField(hRecord, NFRecordTypeOf(), &NFRecord::Quality, value);
}

NResult NFRecordGetG(HNFRecord hRecord, NByte* pValue) {
  return GetField(hRecord, &NFRecord::G, pValue);
}

NResult NFRecordSetG(HNFRecord hRecord, NByte value) {
  return nrec::SetRecordField(hRecord, NFRecordTypeOf(), &NFRecord::G, value);
}

NResult NFRecordGetCbeffProductType(HNFRecord hRecord, uint16_t* pValue) {
  return GetField(hRecord, &NFRecord::CbeffProductType, pValue);
}

NResult NFRecordSetCbeffProductType(HNFRecord hRecord, uint16_t value) {
  // AsFingerRecord is a bare cast, so the handle is used as a record only after this call has
  // succeeded.
  N_CHECK(nrec::SetRecordField(hRecord, NFRecordTypeOf(), &NFRecord::CbeffProductType, value));
  NFRecord& record = *AsFingerRecord(hRecord);
  // The high byte of the product type limits the mask. Going from 0x0100 with mask 7 to 0x0200,
  // which allows only 0 and 1, clears the whole mask; it is not cut down to 1.
  if (!nrec::IsAllowedSubRecordMask(value, record.SubRecordMask)) {
    record.SubRecordMask = 0;
    // Starts at 1 because the main set at 0 has no mask bit and is kept. The emptied sets get the
    // record's ridge-counts type so that their neighbour lists count as valid for it.
    for (int k = 1; k < nrec::kSubRecordCount; ++k) {
      nrec::ResetSubRecord(record.*nrec::kSubRecords[k], record.RidgeCountsType);
    }
  }
  return N_OK;
}

NResult NFRecordGetRidgeCountsType(HNFRecord hRecord, NInt* pValue) {
  return GetField(hRecord, &NFRecord::RidgeCountsType, pValue);
}

NResult NFRecordSetRidgeCountsType(HNFRecord hRecord, NInt value) {
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  // Tested before the store, so a refused type leaves the record as it was.
  if (!nrec::IsValidRidgeCountsType(value)) return nbase::Fail(N_E_ARGUMENT);
  NFRecord& record = *AsFingerRecord(hRecord);
  // Must be stored before the update, which converts the neighbour lists to the type it finds in
  // the record.
  record.RidgeCountsType = value;
  // A record with geometry converts its lists at the next update.
  if (!record.HasNeighborGeometry) N_CHECK(nrec::UpdateFingerRecord(record));
  return N_OK;
}

NResult NFRecordGetMinutiaFormat(HNFRecord hRecord, NInt* pValue) {
  return GetField(hRecord, &NFRecord::MinutiaFormat, pValue);
}

NResult NFRecordSetMinutiaFormat(HNFRecord hRecord, NInt value) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  if (!nrec::IsValidMinutiaFormat(value)) return nbase::Fail(N_E_ARGUMENT);
  NFRecord& record = *AsFingerRecord(hRecord);
  // An unchanged format needs no pass over the minutiae.
  if (value == record.MinutiaFormat) return N_OK;
  // Picks the bits that are set now and cleared in the new format. From quality and G to quality
  // alone, the G bit remains, and every G becomes 255. A format that only adds bits gives 0 here,
  // and the minutiae keep their values.
  if ((record.MinutiaFormat & ~value) != 0) MaskAllMinutiae(record, value);
  record.MinutiaFormat = value;
  return N_OK;
}
