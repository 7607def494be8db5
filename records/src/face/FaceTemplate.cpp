// The face template (NLTemplate): face records in the container "NLT".
#include "NLTemplate.h"
#include "common/ObjectType.h"
#include "face/FaceRecord.h"
#include "templates/TemplateExports.h"

namespace nrec {

// Ties the container's signature to kFaceRecordHeader, the same header description that the face
// record reader and writer use.
inline constexpr ContainerKind kFaceContainer = {
    {'N', 'L', 'T'}, &kFaceRecordHeader, &texts::kFaceTemplate, nullptr};

// The compile-time description from which the shared template code is built for faces: the
// container comes from the base, the info and record types from here.
struct FaceTemplateKind : SingleContainerKind<kFaceContainer> {
  using Info = NLTemplateInfo;
  using Record = FaceRecordKind;
  // A function rather than a constant, since kFaceTemplateType is defined further down and itself
  // needs this struct to be complete.
  static HNType Type() { return NLTemplateTypeOf(); }
};

// The instance size is taken from the kind's own Object type, so it follows when that type
// changes. NLTemplateTypeOf hands out the address of this constant.
constexpr NType kFaceTemplateType = ObjectType(u"NLTemplate", sizeof(FaceTemplateKind::Object),
                                               TemplateObject<FaceTemplateKind>::Dispose);

}  // namespace nrec

using FaceTemplateExports = nrec::TemplateExports<nrec::FaceTemplateKind>;

HNType NLTemplateTypeOf(void) { return &nrec::kFaceTemplateType; }

// The same as NLTemplateCreateEx with no flags.
NResult NLTemplateCreate(HNLTemplate* pHTemplate) { return NLTemplateCreateEx(0, pHTemplate); }

// The flags are accepted and ignored, so every value gives the same kind of template. Flags for a
// single record are given to NLTemplateAddRecord instead.
NResult NLTemplateCreateEx(NUInt, HNLTemplate* pHTemplate) {
  return FaceTemplateExports::CreateEx(pHTemplate);
}

// Unlike NLTemplateCreateEx, this passes its flags on.
NResult NLTemplateCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                   NLTemplateInfo* pInfo, HNLTemplate* pHTemplate) {
  return FaceTemplateExports::CreateFromMemory(pBuffer, bufferSize, flags, pInfo, pHTemplate);
}

NResult NLTemplateCheck(const void* pBuffer, NSizeType bufferSize) {
  return FaceTemplateExports::Check(pBuffer, bufferSize);
}

NResult NLTemplateGetRecordCount(HNLTemplate hTemplate, NInt* pValue) {
  return FaceTemplateExports::GetRecordCount(hTemplate, pValue);
}

NResult NLTemplateGetRecord(HNLTemplate hTemplate, NInt index, HNLRecord* pHRecord) {
  return FaceTemplateExports::GetRecord(hTemplate, index, pHRecord);
}

NResult NLTemplateGetRecordCapacity(HNLTemplate hTemplate, NInt* pValue) {
  return FaceTemplateExports::GetRecordCapacity(hTemplate, pValue);
}

NResult NLTemplateSetRecordCapacity(HNLTemplate hTemplate, NInt value) {
  return FaceTemplateExports::SetRecordCapacity(hTemplate, value);
}

// One of three ways to add a record: this one starts from stored bytes, NLTemplateAddRecordCopy
// from an existing record, and NLTemplateAddRecord from a newly created one.
NResult NLTemplateAddRecordFromMemory(HNLTemplate hTemplate, const void* pBuffer,
                                      NSizeType bufferSize, NUInt flags, HNLRecord* pHRecord) {
  return FaceTemplateExports::AddRecordFromMemory(hTemplate, pBuffer, bufferSize, flags, pHRecord);
}

NResult NLTemplateAddRecordCopy(HNLTemplate hTemplate, HNLRecord hRecord, HNLRecord* pHRecord) {
  return FaceTemplateExports::AddRecordCopy(hTemplate, hRecord, pHRecord);
}

NResult NLTemplateRemoveRecord(HNLTemplate hTemplate, NInt index) {
  return FaceTemplateExports::RemoveRecord(hTemplate, index);
}

NResult NLTemplateClearRecords(HNLTemplate hTemplate) {
  return FaceTemplateExports::ClearRecords(hTemplate);
}

NResult NLTemplateClone(HNLTemplate hTemplate, HNLTemplate* pHClonedTemplate) {
  return FaceTemplateExports::Clone(hTemplate, pHClonedTemplate);
}

// Takes the same flags as NLTemplateSaveToMemory. Ask for the size with the flags that the save
// will use, or the two need not agree.
NResult NLTemplateGetSize(HNLTemplate hTemplate, NUInt flags, NSizeType* pSize) {
  return FaceTemplateExports::GetSize(hTemplate, flags, pSize);
}

NResult NLTemplateSaveToMemory(HNLTemplate hTemplate, void* pBuffer, NSizeType bufferSize,
                               NUInt flags, NSizeType* pSize) {
  return FaceTemplateExports::SaveToMemory(hTemplate, pBuffer, bufferSize, flags, pSize);
}

void NLTemplateInfoDispose(NLTemplateInfo* pInfo) { FaceTemplateExports::InfoDispose(pInfo); }

// Needs only the record sizes, not a template or the records, so a caller can size the buffer
// before calling NLTemplatePack.
NResult NLTemplateCalculateSize(NInt recordCount, const NSizeType* arRecordSizes,
                                NSizeType* pSize) {
  return FaceTemplateExports::CalculateSize(recordCount, arRecordSizes, pSize);
}

// Works on stored records without a template object. The two arrays run in parallel: entry i of
// arRecordSizes is the length of the record at entry i of arPRecords, for recordCount entries.
NResult NLTemplatePack(NInt recordCount, const void* const* arPRecords,
                       const NSizeType* arRecordSizes, void* pBuffer, NSizeType bufferSize,
                       NSizeType* pSize) {
  return FaceTemplateExports::Pack(recordCount, arPRecords, arRecordSizes, pBuffer, bufferSize,
                                   pSize);
}

// The caller provides both output arrays. They carry no length of their own, so
// NLTemplateGetRecordCountMem on the same buffer is the way to learn how many entries they need.
NResult NLTemplateUnpack(const void* pBuffer, NSizeType bufferSize, NByte* pMajor, NByte* pMinor,
                         NSizeType* pSize, NByte* pHeaderSize, NInt* pRecordCount,
                         const void** arRecords, NSizeType* arRecordSizes) {
  return FaceTemplateExports::Unpack(pBuffer, bufferSize, pMajor, pMinor, pSize, pHeaderSize,
                                     pRecordCount, arRecords, arRecordSizes);
}

NResult NLTemplateGetRecordCountMem(const void* pBuffer, NSizeType bufferSize, NInt* pValue) {
  return FaceTemplateExports::GetRecordCountMem(pBuffer, bufferSize, pValue);
}

// Goes to TemplateObject directly and not through FaceTemplateExports, so it has to reset the
// error record itself. The lambda carries the flags to CreateFaceRecord, and AddRecord decides
// when to call it.
NResult NLTemplateAddRecord(HNObject hTemplate, NUInt flags, HNObject* pHRecord) {
  NErrorReset();
  return nrec::TemplateObject<nrec::FaceTemplateKind>::AddRecord(
      hTemplate, pHRecord,
      [flags](HNObject* pHNew) { return nrec::CreateFaceRecord(flags, pHNew); });
}
