// The NERecord exports. Each clears the thread's error record first, except
// the load and the single-field readers, which keep it when they succeed.
#include "IrisRecord.h"
#include "NErrors.h"
#include "NObjectHelpers.h"

using nrec::AsIrisRecord;

namespace {

// Positions run from 0 to this value, both included.
constexpr NInt kMaxPosition = 2;

// -11 with the default text, as the iris record reports a missing output.
NResult FailNull(const NWChar* name) { return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, name); }

// Reads one header field of a record after the usual handle and output tests.
template <typename T, typename Field>
NResult GetField(HNERecord hRecord, T* pValue, Field field) {
  // The width, height, position, quality and product type getters all pass through here. The
  // handle is tested first, because the field callback reads the record through it, and pValue is
  // written only after both tests.
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NERecordTypeOf());
  if (pValue == nullptr) return FailNull(u"pValue");
  *pValue = field(AsIrisRecord(hRecord));
  return N_OK;
}

// T is deduced from the member and from the value, so the two types must match exactly. The value
// is stored without a range test, which is why the position has a setter of its own.
template <typename T>
NResult SetField(HNERecord hRecord, T NERecord::*field, T value) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NERecordTypeOf());
  AsIrisRecord(hRecord)->*field = value;
  return N_OK;
}

// T is deduced from pValue and so carries the field's type to the buffer reader; it must match the
// field as stored. Without nullValueText a NULL pValue is reported with the default text.
template <typename T>
NResult GetFieldMem(const void* pBuffer, NSizeType bufferSize, std::uint64_t offset, T* pValue,
                    const NWChar* nullValueText = nullptr) {
  if (pValue == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullValueText, u"pValue");
  return nrec::GetIrisFieldMem(pBuffer, bufferSize, offset, pValue);
}

}  // namespace

NResult NERecordCreate(uint16_t width, uint16_t height, NUInt flags, HNERecord* pHRecord) {
  NErrorReset();
  // FailNull is used here in place of N_CHECK_NOT_NULL, so that the error carries the default text
  // together with the parameter's name.
  if (pHRecord == nullptr) return FailNull(u"pHRecord");
  return nrec::CreateIrisRecord(width, height, flags, pHRecord);
}

NResult NERecordCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                 NERecordInfo* pInfo, HNERecord* pHRecord) {
  NErrorReset();
  return nrec::CreateIrisRecordFromMemory(pBuffer, bufferSize, flags, pInfo, pHRecord);
}

// As with the face record, the flags are not passed on and do not change the load.
NResult NERecordLoadFromMemory(HNERecord hRecord, const void* pBuffer, NSizeType bufferSize,
                               NUInt /*flags*/, NERecordInfo* pInfo) {
  return nrec::LoadIrisRecord(hRecord, pBuffer, bufferSize, pInfo);
}

NResult NERecordCheck(const void* pBuffer, NSizeType bufferSize) {
  NErrorReset();
  return nrec::CheckIrisRecord(pBuffer, bufferSize);
}

NResult NERecordClone(HNERecord hRecord, HNERecord* pHClonedRecord) {
  NErrorReset();
  return nrec::CloneIrisRecord(hRecord, pHClonedRecord);
}

// Runs the save with a NULL buffer of size 0, which leaves the error reset and all checks to
// NERecordSaveToMemory.
NResult NERecordGetSize(HNERecord hRecord, NUInt flags, NSizeType* pSize) {
  return NERecordSaveToMemory(hRecord, nullptr, 0, flags, pSize);
}

NResult NERecordSaveToMemory(HNERecord hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                             NSizeType* pSize) {
  NErrorReset();
  return nrec::SaveIrisRecord(hRecord, pBuffer, bufferSize, flags, pSize);
}

NResult NERecordGetMaxSize(NSizeType bodySize, NSizeType* pSize) {
  NErrorReset();
  if (pSize == nullptr) return FailNull(u"pSize");
  // The sum is formed in 64 bits because it could wrap in 32: a bodySize of 4294967295 would then
  // come out as one less than the header size and pass the test. A sum of exactly UINT32_MAX is
  // still accepted, and on overflow *pSize is left unwritten.
  const std::uint64_t size = std::uint64_t{bodySize} + nrec::kIrisRecordHeader.smallestHeader;
  if (size > UINT32_MAX) return nbase::Fail(N_E_OVERFLOW, nullptr, u"bodySize");
  *pSize = static_cast<NSizeType>(size);
  return N_OK;
}

NResult NERecordGetWidth(HNERecord hRecord, uint16_t* pValue) {
  return GetField(hRecord, pValue, [](const NERecord* pRecord) { return pRecord->Width; });
}

NResult NERecordGetHeight(HNERecord hRecord, uint16_t* pValue) {
  return GetField(hRecord, pValue, [](const NERecord* pRecord) { return pRecord->Height; });
}

NResult NERecordGetPosition(HNERecord hRecord, NInt* pValue) {
  return GetField(hRecord, pValue, [](const NERecord* pRecord) { return pRecord->Position; });
}

// Does not go through SetField, since only 0, 1 and 2 may be stored. As an unsigned number -1
// becomes 4294967295, which is above 2, so one comparison covers both ends of the range. A refused
// value leaves the old position in place.
NResult NERecordSetPosition(HNERecord hRecord, NInt value) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NERecordTypeOf());
  // Compared unsigned, so that negative positions are refused too.
  if (static_cast<NUInt>(value) > kMaxPosition) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, nullptr, u"value");
  }
  AsIrisRecord(hRecord)->Position = value;
  return N_OK;
}

NResult NERecordGetQuality(HNERecord hRecord, NByte* pValue) {
  return GetField(hRecord, pValue, [](const NERecord* pRecord) { return pRecord->Quality; });
}

// Any byte is accepted, 255 standing for unknown.
NResult NERecordSetQuality(HNERecord hRecord, NByte value) {
  return SetField(hRecord, &NERecord::Quality, value);
}

NResult NERecordGetCbeffProductType(HNERecord hRecord, uint16_t* pValue) {
  return GetField(hRecord, pValue,
                  [](const NERecord* pRecord) { return pRecord->CbeffProductType; });
}

NResult NERecordSetCbeffProductType(HNERecord hRecord, uint16_t value) {
  return SetField(hRecord, &NERecord::CbeffProductType, value);
}

// The buffer readers need no record handle: each names the offset of its field and leaves the rest
// to GetFieldMem.
NResult NERecordGetWidthMem(const void* pBuffer, NSizeType bufferSize, uint16_t* pValue) {
  return GetFieldMem(pBuffer, bufferSize, nrec::kIrisWidthOffset, pValue);
}

NResult NERecordGetHeightMem(const void* pBuffer, NSizeType bufferSize, uint16_t* pValue) {
  return GetFieldMem(pBuffer, bufferSize, nrec::kIrisHeightOffset, pValue);
}

// The position is one byte in the buffer but an NInt for the caller, so it cannot go through
// GetFieldMem with pValue directly. It is read into a byte and then widened, and *pValue changes
// only when the read succeeds.
NResult NERecordGetPositionMem(const void* pBuffer, NSizeType bufferSize, NInt* pValue) {
  if (pValue == nullptr) return FailNull(u"pValue");
  std::uint8_t position = 0;
  N_CHECK(nrec::GetIrisFieldMem(pBuffer, bufferSize, nrec::kIrisPositionOffset, &position));
  *pValue = position;
  return N_OK;
}

NResult NERecordGetQualityMem(const void* pBuffer, NSizeType bufferSize, NByte* pValue) {
  return GetFieldMem(pBuffer, bufferSize, nrec::kIrisQualityOffset, pValue);
}

NResult NERecordGetCbeffProductTypeMem(const void* pBuffer, NSizeType bufferSize,
                                       uint16_t* pValue) {
  // This reader passes its own text for a NULL pValue, where the other buffer readers report the
  // default one. Callers that compare error texts would notice a change.
  return GetFieldMem(pBuffer, bufferSize, nrec::kIrisProductTypeOffset, pValue,
                     u"pValue is NULL");
}

// There is nothing to release, and the argument is not touched, so NULL is accepted.
void NERecordInfoDispose(NERecordInfo*) {}
