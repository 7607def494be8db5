// The finger template object: the shared template object over finger or
// palm records, with the palm flag that chooses the container and the
// records it accepts.
#include "finger/FingerTemplate.h"

#include "common/ObjectType.h"
#include "finger/FingerRecord.h"
#include "finger/FingerRecordRules.h"
#include "finger/storedforms/FingerRecordStorage.h"
#include "templates/TemplateExports.h"

namespace nrec {

// The finger record's operations, as the template object calls them.
struct FingerRecordKind {
  using Info = NFRecordInfo;
  // These are the internal functions, not the NFRecord exports. CloneFingerRecord, for one, does
  // not clear the thread's error record, so an operation on the whole template can call it midway
  // without losing an earlier error.
  static constexpr auto CreateFromMemory = CreateFingerRecordFromMemory;
  static constexpr auto Check = CheckFingerRecord;
  static constexpr auto Clone = CloneFingerRecord;
  static constexpr auto Save = SaveFingerRecord;
};

// The hooks through which the shared template code handles finger templates. IsPalm is the state
// they work on: it selects the container, is taken over from a container or another template, and
// decides which records may be added.
struct FingerTemplateKind {
  using Info = NFTemplateInfo;
  using Record = FingerRecordKind;
  using Object = NFTemplate;
  static HNType Type() { return NFTemplateTypeOf(); }
  // For a template that exists, the palm flag alone selects the container; the records are not
  // looked at.
  static const ContainerKind& ContainerOf(const Object& fingerTemplate) {
    return FingerContainer(fingerTemplate.IsPalm != NFalse);
  }
  // Selects the container from the stored bytes, for when there is no template object whose flag
  // could be asked.
  static const ContainerKind& ContainerFor(const void* pBuffer, NSizeType bufferSize) {
    return FingerContainerFor(pBuffer, bufferSize);
  }
  // Takes the kind from the container's variants, so that ContainerOf later selects by the same
  // kind.
  static void Adopt(Object& fingerTemplate, const ContainerKind& container) {
    fingerTemplate.IsPalm = container.variants->palm ? NTrue : NFalse;
  }
  static void CopyKind(const Object& from, Object& to) { to.IsPalm = from.IsPalm; }
  static NResult CheckNewRecord(const Object& fingerTemplate, HNObject hRecord) {
    // Both sides are reduced to bool before they are compared, so any nonzero flag counts as palm.
    // A record of impression type 12 is palm and is refused with -10 by a template whose flag is
    // NFalse. The handle is cast without a check, so it must already be known to be a finger
    // record.
    if (IsPalmRecord(*AsFingerRecord(hRecord)) != (fingerTemplate.IsPalm != NFalse)) {
      return nbase::Fail(N_E_ARGUMENT, texts::kFingerRecordAddOfOtherKind);
    }
    return N_OK;
  }
};

using FingerTemplateObject = TemplateObject<FingerTemplateKind>;

// Ties the type name to the object's size and its dispose function; the size must stay that of
// NFTemplate, since the hooks above access the object as that struct.
constexpr NType kFingerTemplateType =
    ObjectType(u"NFTemplate", sizeof(NFTemplate), FingerTemplateObject::Dispose);

}  // namespace nrec

using FingerTemplateExports = nrec::TemplateExports<nrec::FingerTemplateKind>;

// Returns the address of a static object, which stays the same for the whole run and is not the
// caller's to free.
HNType NFTemplateTypeOf(void) { return &nrec::kFingerTemplateType; }

NResult NFTemplateCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                   NFTemplateInfo* pInfo, HNFTemplate* pHTemplate) {
  // This and the forwarding exports below hold no logic of their own: what is special to finger
  // templates belongs in FingerTemplateKind, where the shared code picks it up.
  return FingerTemplateExports::CreateFromMemory(pBuffer, bufferSize, flags, pInfo, pHTemplate);
}

NResult NFTemplateCheck(const void* pBuffer, NSizeType bufferSize) {
  return FingerTemplateExports::Check(pBuffer, bufferSize);
}

NResult NFTemplateGetRecordCount(HNFTemplate hTemplate, NInt* pValue) {
  return FingerTemplateExports::GetRecordCount(hTemplate, pValue);
}

NResult NFTemplateGetRecord(HNFTemplate hTemplate, NInt index, HNFRecord* pHRecord) {
  return FingerTemplateExports::GetRecord(hTemplate, index, pHRecord);
}

NResult NFTemplateGetRecordCapacity(HNFTemplate hTemplate, NInt* pValue) {
  return FingerTemplateExports::GetRecordCapacity(hTemplate, pValue);
}

NResult NFTemplateSetRecordCapacity(HNFTemplate hTemplate, NInt value) {
  return FingerTemplateExports::SetRecordCapacity(hTemplate, value);
}

NResult NFTemplateAddRecordFromMemory(HNFTemplate hTemplate, const void* pBuffer,
                                      NSizeType bufferSize, NUInt flags, HNFRecord* pHRecord) {
  return FingerTemplateExports::AddRecordFromMemory(hTemplate, pBuffer, bufferSize, flags,
                                                    pHRecord);
}

NResult NFTemplateAddRecordCopy(HNFTemplate hTemplate, HNFRecord hRecord, HNFRecord* pHRecord) {
  // The template's kind matters here: CheckNewRecord states which records it can take.
  return FingerTemplateExports::AddRecordCopy(hTemplate, hRecord, pHRecord);
}

NResult NFTemplateRemoveRecord(HNFTemplate hTemplate, NInt index) {
  return FingerTemplateExports::RemoveRecord(hTemplate, index);
}

NResult NFTemplateClearRecords(HNFTemplate hTemplate) {
  return FingerTemplateExports::ClearRecords(hTemplate);
}

NResult NFTemplateClone(HNFTemplate hTemplate, HNFTemplate* pHClonedTemplate) {
  return FingerTemplateExports::Clone(hTemplate, pHClonedTemplate);
}

NResult NFTemplateGetSize(HNFTemplate hTemplate, NUInt flags, NSizeType* pSize) {
  return FingerTemplateExports::GetSize(hTemplate, flags, pSize);
}

NResult NFTemplateSaveToMemory(HNFTemplate hTemplate, void* pBuffer, NSizeType bufferSize,
                               NUInt flags, NSizeType* pSize) {
  return FingerTemplateExports::SaveToMemory(hTemplate, pBuffer, bufferSize, flags, pSize);
}

// Passes the info on to the shared code, while NFRecordInfoDispose does nothing.
void NFTemplateInfoDispose(NFTemplateInfo* pInfo) { FingerTemplateExports::InfoDispose(pInfo); }

// Creates a finger template; palm templates need NFTemplateCreateEx.
NResult NFTemplateCreate(HNObject* pHTemplate) { return NFTemplateCreateEx(NFalse, 0, pHTemplate); }

// The flags parameter has no name and is not read, so every value gives the same result.
NResult NFTemplateCreateEx(NBool isPalm, NUInt, HNObject* pHTemplate) {
  NErrorReset();
  // Must succeed before the next line, which reads the new handle through pHTemplate.
  N_CHECK(nrec::FingerTemplateObject::CreateEx(pHTemplate));
  // Stored as passed, not reduced to NTrue, so code that reads the flag must compare it with
  // NFalse: a caller's 5 stays 5 and still means palm.
  nrec::AsFingerTemplate(*pHTemplate)->IsPalm = isPalm;
  return N_OK;
}

NResult NFTemplateIsPalm(HNObject hTemplate, NBool* pValue) {
  NErrorReset();
  N_CHECK_HANDLE(hTemplate, NFTemplateTypeOf());
  // Both arguments are checked before the write, so on failure the caller's value is unchanged.
  N_CHECK_NOT_NULL(pValue);
  *pValue = nrec::AsFingerTemplate(hTemplate)->IsPalm;
  return N_OK;
}

NResult NFTemplateAddRecord(HNObject hTemplate, uint16_t width, uint16_t height,
                            uint16_t horzResolution, uint16_t vertResolution, NUInt flags,
                            HNObject* pHRecord) {
  NErrorReset();
  // The lambda makes the record, and the shared AddRecord decides when to call it. The template
  // must have been checked by then, because the cast inside does no check.
  return nrec::FingerTemplateObject::AddRecord(hTemplate, pHRecord, [=](HNObject* pHNew) {
    // Passing on the template's own flag gives the new record the matching kind. A size or
    // resolution of 0 is refused by this call.
    return NFRecordCreateEx(nrec::AsFingerTemplate(hTemplate)->IsPalm, width, height,
                            horzResolution, vertResolution, flags, pHNew);
  });
}
