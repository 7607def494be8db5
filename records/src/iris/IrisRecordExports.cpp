// The NERecord exports. Each clears the thread's error record first, except
// the load and the single-field readers, which keep it when they succeed.
#include "common/RecordExports.h"
#include "common/RecordFields.h"
#include "iris/IrisRecord.h"

using IrisRecordExports = nrec::RecordExports<nrec::IrisRecordKind>;

// IrisRecordExports is the shared export template bound to IrisRecordKind, which supplies the iris
// operations; the exports down to NERecordSaveToMemory only pass their arguments on.
NResult NERecordCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                 NERecordInfo* pInfo, HNERecord* pHRecord) {
  return IrisRecordExports::CreateFromMemory(pBuffer, bufferSize, flags, pInfo, pHRecord);
}

// The flags are unnamed and go no further. An existing record has its reloadable and buffer
// settings from its creation.
NResult NERecordLoadFromMemory(HNERecord hRecord, const void* pBuffer, NSizeType bufferSize, NUInt,
                               NERecordInfo* pInfo) {
  return IrisRecordExports::LoadFromMemory(hRecord, pBuffer, bufferSize, pInfo);
}

NResult NERecordCheck(const void* pBuffer, NSizeType bufferSize) {
  return IrisRecordExports::Check(pBuffer, bufferSize);
}

// The work is done by CloneIrisRecord, which copies the feature bytes, so the clone does not
// depend on the source or on a buffer the source refers to.
NResult NERecordClone(HNERecord hRecord, HNERecord* pHClonedRecord) {
  return IrisRecordExports::Clone(hRecord, pHClonedRecord);
}

NResult NERecordGetSize(HNERecord hRecord, NUInt flags, NSizeType* pSize) {
  return IrisRecordExports::GetSize(hRecord, flags, pSize);
}

NResult NERecordSaveToMemory(HNERecord hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                             NSizeType* pSize) {
  return IrisRecordExports::SaveToMemory(hRecord, pBuffer, bufferSize, flags, pSize);
}

// A record info holds nothing that the library allocated.
void NERecordInfoDispose(NERecordInfo*) {}

namespace {

// The highest position that NERecordSetPosition accepts; 0, 1 and 2 are valid.
constexpr NInt kMaxPosition = 2;

// A header field read straight from a stored record; a NULL pValue gives
// nullValueText, or the default text when that is NULL.
template <typename T>
NResult GetFieldMem(const void* pBuffer, NSizeType bufferSize, std::uint64_t offset, T* pValue,
                    const NWChar* nullValueText = nullptr) {
  // GetIrisFieldMem expects a checked pValue, so this test comes before the buffer is looked at.
  if (pValue == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullValueText, u"pValue");
  return nrec::GetIrisFieldMem(pBuffer, bufferSize, offset, pValue);
}

}  // namespace

NResult NERecordCreate(uint16_t width, uint16_t height, NUInt flags, HNERecord* pHRecord) {
  NErrorReset();
  // CreateIrisRecord stores through this pointer without testing it, so the test belongs here.
  if (pHRecord == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHRecord");
  return nrec::CreateIrisRecord(width, height, flags, pHRecord);
}

NResult NERecordGetMaxSize(NSizeType bodySize, NSizeType* pSize) {
  NErrorReset();
  if (pSize == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pSize");
  // Added in 64 bits, so a large bodySize cannot wrap round to a small result. A sum above
  // 4294967295 fails with N_E_OVERFLOW and leaves *pSize as it was.
  const std::uint64_t size = std::uint64_t{bodySize} + nrec::kIrisRecordHeader.smallestHeader;
  if (size > UINT32_MAX) return nbase::Fail(N_E_OVERFLOW, nullptr, u"bodySize");
  *pSize = static_cast<NSizeType>(size);
  return N_OK;
}

// The getters differ only in the member pointer they give to GetRecordField, along with the type
// the handle is meant to have.
NResult NERecordGetWidth(HNERecord hRecord, uint16_t* pValue) {
  return nrec::GetRecordField(hRecord, NERecordTypeOf(), &NERecord::Width, pValue, nullptr);
}

NResult NERecordGetHeight(HNERecord hRecord, uint16_t* pValue) {
  return nrec::GetRecordField(hRecord, NERecordTypeOf(), &NERecord::Height, pValue, nullptr);
}

NResult NERecordGetPosition(HNERecord hRecord, NInt* pValue) {
  return nrec::GetRecordField(hRecord, NERecordTypeOf(), &NERecord::Position, pValue, nullptr);
}

// A value of -1 becomes 4294967295 as NUInt and fails the same single test as 3 does.
NResult NERecordSetPosition(HNERecord hRecord, NInt value) {
  // Compared unsigned, so that negative positions are refused too.
  if (static_cast<NUInt>(value) <= kMaxPosition) {
    return nrec::SetRecordField(hRecord, NERecordTypeOf(), &NERecord::Position, value);
  }
  // This path does not reach SetRecordField, so it clears the error record itself. The handle is
  // checked before the value is reported, which means that a bad handle together with a bad
  // position gives the handle's error.
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NERecordTypeOf());
  return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, nullptr, u"value");
}

NResult NERecordGetQuality(HNERecord hRecord, NByte* pValue) {
  return nrec::GetRecordField(hRecord, NERecordTypeOf(), &NERecord::Quality, pValue, nullptr);
}

// Any byte is accepted as a quality, including the 255 that a new record starts with.
NResult NERecordSetQuality(HNERecord hRecord, NByte value) {
  return nrec::SetRecordField(hRecord, NERecordTypeOf(), &NERecord::Quality, value);
}

NResult NERecordGetCbeffProductType(HNERecord hRecord, uint16_t* pValue) {
  return nrec::GetRecordField(hRecord, NERecordTypeOf(), &NERecord::CbeffProductType, pValue,
                              nullptr);
}

NResult NERecordSetCbeffProductType(HNERecord hRecord, uint16_t value) {
  return nrec::SetRecordField(hRecord, NERecordTypeOf(), &NERecord::CbeffProductType, value);
}

// The type of pValue sets the type of the field read: a 16-bit width at offset 7, ending where the
// height starts at offset 9.
NResult NERecordGetWidthMem(const void* pBuffer, NSizeType bufferSize, uint16_t* pValue) {
  return GetFieldMem(pBuffer, bufferSize, nrec::kIrisWidthOffset, pValue);
}

NResult NERecordGetHeightMem(const void* pBuffer, NSizeType bufferSize, uint16_t* pValue) {
  return GetFieldMem(pBuffer, bufferSize, nrec::kIrisHeightOffset, pValue);
}

// The position takes one byte in the stored record but is returned as NInt. It is read into a byte
// first, because passing pValue itself would ask for an NInt at that offset. *pValue changes only
// when the read succeeds.
NResult NERecordGetPositionMem(const void* pBuffer, NSizeType bufferSize, NInt* pValue) {
  if (pValue == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pValue");
  std::uint8_t position = 0;
  N_CHECK(nrec::GetIrisFieldMem(pBuffer, bufferSize, nrec::kIrisPositionOffset, &position));
  *pValue = position;
  return N_OK;
}

// One byte at offset 12, between the position at 11 and the product type at 13, so NByte must
// remain the type of pValue.
NResult NERecordGetQualityMem(const void* pBuffer, NSizeType bufferSize, NByte* pValue) {
  return GetFieldMem(pBuffer, bufferSize, nrec::kIrisQualityOffset, pValue);
}

// Unlike the other single-field readers, this one reports a NULL pValue with a text of its own.
NResult NERecordGetCbeffProductTypeMem(const void* pBuffer, NSizeType bufferSize,
                                       uint16_t* pValue) {
  return GetFieldMem(pBuffer, bufferSize, nrec::kIrisProductTypeOffset, pValue, u"pValue is NULL");
}
