// The iris template (NETemplate): iris records in the container "NET".
#include "NETemplate.h"
#include "common/ObjectType.h"
#include "iris/IrisRecord.h"
#include "templates/TemplateExports.h"

namespace nrec {

// Names the container's signature and the header of the records inside it, the same
// kIrisRecordHeader that the iris record's own reader and writer use.
inline constexpr ContainerKind kIrisContainer = {
    {'N', 'E', 'T'}, &kIrisRecordHeader, &texts::kIrisTemplate, nullptr};

// Binds the container to its info and record types. TemplateExports and TemplateObject are
// instantiated with this struct, so the functions below just pass their arguments on.
struct IrisTemplateKind : SingleContainerKind<kIrisContainer> {
  using Info = NETemplateInfo;
  using Record = IrisRecordKind;
  // Goes through the function because kIrisTemplateType, defined below, is itself built from this
  // struct.
  static HNType Type() { return NETemplateTypeOf(); }
};

// Carries the instance size and the Dispose function of the template object, both taken from the
// same kind so that they agree.
constexpr NType kIrisTemplateType = ObjectType(u"NETemplate", sizeof(IrisTemplateKind::Object),
                                               TemplateObject<IrisTemplateKind>::Dispose);

}  // namespace nrec

using IrisTemplateExports = nrec::TemplateExports<nrec::IrisTemplateKind>;

// Hands out the address of one static object, so the pointer is the same on each call and stays
// valid.
HNType NETemplateTypeOf(void) { return &nrec::kIrisTemplateType; }

NResult NETemplateCreate(HNETemplate* pHTemplate) { return NETemplateCreateEx(0, pHTemplate); }

// The flags are accepted but not used. kIrisesSlot takes this function's address, so its signature
// must stay that of a slot's create.
NResult NETemplateCreateEx(NUInt, HNETemplate* pHTemplate) {
  return IrisTemplateExports::CreateEx(pHTemplate);
}

// Also reached through kIrisesSlot, when an iris part is read out of a multi-modal template.
NResult NETemplateCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                   NETemplateInfo* pInfo, HNETemplate* pHTemplate) {
  return IrisTemplateExports::CreateFromMemory(pBuffer, bufferSize, flags, pInfo, pHTemplate);
}

// NTemplateCheck calls this through the slot for a stored iris part.
NResult NETemplateCheck(const void* pBuffer, NSizeType bufferSize) {
  return IrisTemplateExports::Check(pBuffer, bufferSize);
}

NResult NETemplateGetRecordCount(HNETemplate hTemplate, NInt* pValue) {
  return IrisTemplateExports::GetRecordCount(hTemplate, pValue);
}

NResult NETemplateGetRecord(HNETemplate hTemplate, NInt index, HNERecord* pHRecord) {
  return IrisTemplateExports::GetRecord(hTemplate, index, pHRecord);
}

NResult NETemplateGetRecordCapacity(HNETemplate hTemplate, NInt* pValue) {
  return IrisTemplateExports::GetRecordCapacity(hTemplate, pValue);
}

NResult NETemplateSetRecordCapacity(HNETemplate hTemplate, NInt value) {
  return IrisTemplateExports::SetRecordCapacity(hTemplate, value);
}

// Makes the record from its stored form, where NETemplateAddRecordCopy starts from a record
// object.
NResult NETemplateAddRecordFromMemory(HNETemplate hTemplate, const void* pBuffer,
                                      NSizeType bufferSize, NUInt flags, HNERecord* pHRecord) {
  return IrisTemplateExports::AddRecordFromMemory(hTemplate, pBuffer, bufferSize, flags, pHRecord);
}

NResult NETemplateAddRecordCopy(HNETemplate hTemplate, HNERecord hRecord, HNERecord* pHRecord) {
  return IrisTemplateExports::AddRecordCopy(hTemplate, hRecord, pHRecord);
}

NResult NETemplateRemoveRecord(HNETemplate hTemplate, NInt index) {
  return IrisTemplateExports::RemoveRecord(hTemplate, index);
}

NResult NETemplateClearRecords(HNETemplate hTemplate) {
  return IrisTemplateExports::ClearRecords(hTemplate);
}

// CopyParts uses this to duplicate the iris part of a multi-modal template.
NResult NETemplateClone(HNETemplate hTemplate, HNETemplate* pHClonedTemplate) {
  return IrisTemplateExports::Clone(hTemplate, pHClonedTemplate);
}

NResult NETemplateGetSize(HNETemplate hTemplate, NUInt flags, NSizeType* pSize) {
  return IrisTemplateExports::GetSize(hTemplate, flags, pSize);
}

// SaveParts calls this with a NULL buffer and size 0 to measure the part, and otherwise with the
// part's place inside the larger buffer.
NResult NETemplateSaveToMemory(HNETemplate hTemplate, void* pBuffer, NSizeType bufferSize,
                               NUInt flags, NSizeType* pSize) {
  return IrisTemplateExports::SaveToMemory(hTemplate, pBuffer, bufferSize, flags, pSize);
}

void NETemplateInfoDispose(NETemplateInfo* pInfo) { IrisTemplateExports::InfoDispose(pInfo); }

// Works from the record sizes alone; the records themselves are not passed in.
NResult NETemplateCalculateSize(NInt recordCount, const NSizeType* arRecordSizes,
                                NSizeType* pSize) {
  return IrisTemplateExports::CalculateSize(recordCount, arRecordSizes, pSize);
}

// arPRecords and arRecordSizes run in parallel: entry i of one belongs to entry i of the other.
NResult NETemplatePack(NInt recordCount, const void* const* arPRecords,
                       const NSizeType* arRecordSizes, void* pBuffer, NSizeType bufferSize,
                       NSizeType* pSize) {
  return IrisTemplateExports::Pack(recordCount, arPRecords, arRecordSizes, pBuffer, bufferSize,
                                   pSize);
}

// Works on the stored form, with no template object involved.
NResult NETemplateUnpack(const void* pBuffer, NSizeType bufferSize, NByte* pMajor, NByte* pMinor,
                         NSizeType* pSize, NByte* pHeaderSize, NInt* pRecordCount,
                         const void** arRecords, NSizeType* arRecordSizes) {
  return IrisTemplateExports::Unpack(pBuffer, bufferSize, pMajor, pMinor, pSize, pHeaderSize,
                                     pRecordCount, arRecords, arRecordSizes);
}

NResult NETemplateGetRecordCountMem(const void* pBuffer, NSizeType bufferSize, NInt* pValue) {
  return IrisTemplateExports::GetRecordCountMem(pBuffer, bufferSize, pValue);
}

// Takes a width and height, which are particular to iris records, so it calls TemplateObject
// directly instead of going through TemplateExports.
NResult NETemplateAddRecord(HNObject hTemplate, uint16_t width, uint16_t height, NUInt flags,
                            HNObject* pHRecord) {
  // This function clears the thread's error record itself, before anything can fail.
  NErrorReset();
  // The lambda makes the new record when AddRecord calls it. It holds copies of width, height and
  // flags.
  return nrec::TemplateObject<nrec::IrisTemplateKind>::AddRecord(
      hTemplate, pHRecord,
      [=](HNObject* pHNew) { return nrec::CreateIrisRecord(width, height, flags, pHNew); });
}
