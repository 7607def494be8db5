// The multi-modal template object (NTemplate): four slots, each holding at
// most one part that the object owns, in the order finger, face, iris, palm.
#include "NTemplate.h"
#include "common/ObjectType.h"
#include "finger/FingerTemplate.h"
#include "templates/MultiTemplateStoredForm.h"
#include "templates/TemplateObject.h"

namespace nrec {

namespace {

// An argument of a slot's exports, as a failure on NULL quotes it.
struct PartArgument {
  const NWChar* name;
  const NWChar* nullText;
};

// One slot and the operations of its part's template kind.
template <typename Info>
struct Slot {
  PartIndex index;
  // The arguments of the slot's exports that hand out a part (pHFingers) and
  // take one to copy (hSrcFingers).
  PartArgument newPart;
  PartArgument sourcePart;
  HNObject NTemplate::*member;
  Info* NTemplateInfo::*info;
  // The finger and palm slots refuse a template of the other kind with this
  // text; NULL for the others.
  const NWChar* otherKind;
  bool palm;
  NResult (*create)(NUInt flags, HNObject* pHPart);
  NResult (*createFromMemory)(const void* pBuffer, NSizeType bufferSize, NUInt flags, Info* pInfo,
                              HNObject* pHPart);
  NResult (*clone)(HNObject hPart, HNObject* pHClonedPart);
  NResult (*save)(HNObject hPart, void* pBuffer, NSizeType bufferSize, NUInt flags,
                  NSizeType* pSize);
  NResult (*check)(const void* pBuffer, NSizeType bufferSize);
};

constexpr Slot<NFTemplateInfo> kFingersSlot = {
    kFingersIndex,
    {u"pHFingers", u"pHFingers is NULL"},
    {u"hSrcFingers", u"hSrcFingers is NULL"},
    &NTemplate::Fingers,
    &NTemplateInfo::FingersInfo,
    texts::kPalmsAsFingers,
    false,
    [](NUInt flags, HNObject* pHPart) { return NFTemplateCreateEx(NFalse, flags, pHPart); },
    NFTemplateCreateFromMemory,
    NFTemplateClone,
    NFTemplateSaveToMemory,
    NFTemplateCheck};

constexpr Slot<NLTemplateInfo> kFacesSlot = {kFacesIndex,
                                             {u"pHFaces", u"pHFaces is NULL"},
                                             {u"hSrcFaces", u"hSrcFaces is NULL"},
                                             &NTemplate::Faces,
                                             &NTemplateInfo::FacesInfo,
                                             nullptr,
                                             false,
                                             NLTemplateCreateEx,
                                             NLTemplateCreateFromMemory,
                                             NLTemplateClone,
                                             NLTemplateSaveToMemory,
                                             NLTemplateCheck};

constexpr Slot<NETemplateInfo> kIrisesSlot = {kIrisesIndex,
                                              {u"pHIrises", u"pHIrises is NULL"},
                                              {u"hSrcIrises", u"hSrcIrises is NULL"},
                                              &NTemplate::Irises,
                                              &NTemplateInfo::IrisesInfo,
                                              nullptr,
                                              false,
                                              NETemplateCreateEx,
                                              NETemplateCreateFromMemory,
                                              NETemplateClone,
                                              NETemplateSaveToMemory,
                                              NETemplateCheck};

constexpr Slot<NFTemplateInfo> kPalmsSlot = {
    kPalmsIndex,
    {u"pHPalms", u"pHPalms is NULL"},
    {u"hSrcPalms", u"hSrcPalms is NULL"},
    &NTemplate::Palms,
    &NTemplateInfo::PalmsInfo,
    texts::kFingersAsPalms,
    true,
    [](NUInt flags, HNObject* pHPart) { return NFTemplateCreateEx(NTrue, flags, pHPart); },
    NFTemplateCreateFromMemory,
    NFTemplateClone,
    NFTemplateSaveToMemory,
    NFTemplateCheck};

// Runs visit on the four slots in stored order, up to the first failure.
template <typename Visit>
NResult ForEachSlot(Visit visit) {
  N_CHECK(visit(kFingersSlot));
  N_CHECK(visit(kFacesSlot));
  N_CHECK(visit(kIrisesSlot));
  N_CHECK(visit(kPalmsSlot));
  return N_OK;
}

NTemplate* AsMultiTemplate(HNObject hTemplate) { return reinterpret_cast<NTemplate*>(hTemplate); }

template <typename Info>
NResult CheckNewPart(const NTemplate& multiTemplate, const Slot<Info>& slot, HNObject hPart) {
  if (slot.otherKind != nullptr && (AsFingerTemplate(hPart)->IsPalm != NFalse) != slot.palm) {
    return nbase::Fail(N_E_ARGUMENT, slot.otherKind);
  }
  if (multiTemplate.*slot.member != nullptr) {
    return nbase::Fail(N_E_INVALID_OPERATION, kPartKinds[slot.index].texts->slotFilled);
  }
  return N_OK;
}

// Fills the slot with a part just made and takes it over; on failure the
// part is freed and the multi-modal template is unchanged.
template <typename Info>
NResult AttachPart(NTemplate& multiTemplate, const Slot<Info>& slot, HNObject hPart) {
  NResult result = CheckNewPart(multiTemplate, slot, hPart);
  if (NSucceeded(result)) result = nbase::TakeOwnership(&multiTemplate.header, hPart);
  if (NFailed(result)) {
    NObjectFree(hPart);
    return nbase::PassUp(result);
  }
  multiTemplate.*slot.member = hPart;
  return N_OK;
}

template <typename Info>
void RemovePart(NTemplate& multiTemplate, const Slot<Info>& slot) {
  const HNObject hPart = multiTemplate.*slot.member;
  multiTemplate.*slot.member = nullptr;
  nbase::FreeOwned(&multiTemplate.header, hPart);
}

void ClearParts(NTemplate& multiTemplate) {
  ForEachSlot([&](const auto& slot) {
    RemovePart(multiTemplate, slot);
    return N_OK;
  });
}

void Dispose(HNObject hTemplate) {
  ClearParts(*AsMultiTemplate(hTemplate));
  NObjectFreeInstance(hTemplate);
}

template <typename Info>
void DisposePartInfo(Info*& pPartInfo) {
  if (pPartInfo == nullptr) return;
  DisposeTemplateInfo(pPartInfo);
  NFree(pPartInfo);
  pPartInfo = nullptr;
}

NResult ReadParts(NTemplate& multiTemplate, const void* pBuffer, NSizeType bufferSize, NUInt flags,
                  NTemplateInfo* pInfo) {
  StoredParts stored;
  N_CHECK(UnpackParts(pBuffer, bufferSize, true, stored));
  if (pInfo != nullptr) {
    pInfo->Major = stored.major;
    pInfo->Minor = stored.minor;
    pInfo->Size = stored.size;
    pInfo->HeaderSize = stored.headerSize;
  }
  return ForEachSlot([&](const auto& slot) {
    const StoredPart& part = stored.parts[slot.index];
    if (part.data == nullptr) return N_OK;
    using Info = std::remove_pointer_t<std::remove_cvref_t<decltype(pInfo->*slot.info)>>;
    Info* pPartInfo = nullptr;
    if (pInfo != nullptr) {
      void* block = nullptr;
      N_CHECK(NCAlloc(sizeof(Info), &block));
      pPartInfo = static_cast<Info*>(block);
      pInfo->*slot.info = pPartInfo;
    }
    HNObject hPart = nullptr;
    N_CHECK(slot.createFromMemory(part.data, part.size, flags, pPartInfo, &hPart));
    return AttachPart(multiTemplate, slot, hPart);
  });
}

NResult CopyParts(const NTemplate& source, NTemplate& copy) {
  return ForEachSlot([&](const auto& slot) {
    const HNObject hPart = source.*slot.member;
    if (hPart == nullptr) return N_OK;
    HNObject hCopy = nullptr;
    N_CHECK(slot.clone(hPart, &hCopy));
    return AttachPart(copy, slot, hCopy);
  });
}

// Every part saved at its final place behind the header, then the header
// packed around them; without a buffer, only measured.
NResult SaveParts(const NTemplate& multiTemplate, void* pBuffer, NSizeType bufferSize, NUInt flags,
                  NSizeType* pSize) {
  auto* bytes = static_cast<NByte*>(pBuffer);
  PartPointers parts{};
  PartSizes sizes{};
  std::uint64_t offset = kTemplateHeaderSize;
  N_CHECK(ForEachSlot([&](const auto& slot) {
    const HNObject hPart = multiTemplate.*slot.member;
    if (hPart == nullptr) return N_OK;
    NSizeType& size = sizes[slot.index];
    if (pBuffer == nullptr) return slot.save(hPart, nullptr, 0, flags, &size);
    N_CHECK(slot.save(hPart, bytes + offset, static_cast<NSizeType>(bufferSize - offset), flags,
                      &size));
    parts[slot.index] = bytes + offset;
    offset += size;
    if (offset > bufferSize) return nbase::Fail(N_E_ARGUMENT, texts::kBufferSizeTooSmall);
    return N_OK;
  }));
  if (pBuffer == nullptr) return CalculatePartsSize(sizes, pSize);
  return PackParts(parts, sizes, pBuffer, bufferSize, pSize);
}

NResult Create(HNObject* pHTemplate) {
  *pHTemplate = nullptr;
  return NObjectCreate(NTemplateTypeOf(), pHTemplate);
}

// Attaches the part that makePart(&hPart) makes and hands out its handle.
template <typename Info, typename MakePart>
NResult AddPart(HNObject hTemplate, const Slot<Info>& slot, HNObject* pHPart, MakePart makePart) {
  HNObject hPart = nullptr;
  N_CHECK(makePart(&hPart));
  N_CHECK(AttachPart(*AsMultiTemplate(hTemplate), slot, hPart));
  *pHPart = hPart;
  return N_OK;
}

// What the six exports on one slot do, NTemplateGetFingers to
// NTemplateRemovePalms: each clears the thread's error record and tests the
// template handle first.
struct SlotExports {
  template <typename Info>
  static NResult Get(HNObject hTemplate, const Slot<Info>& slot, HNObject* pValue) {
    N_CHECK(Begin(hTemplate));
    N_CHECK_NOT_NULL(pValue);
    *pValue = AsMultiTemplate(hTemplate)->*slot.member;
    return N_OK;
  }

  template <typename Info>
  static NResult AddEx(HNObject hTemplate, const Slot<Info>& slot, NUInt flags, HNObject* pHPart) {
    N_CHECK(Begin(hTemplate, pHPart, slot.newPart));
    return AddPart(hTemplate, slot, pHPart,
                   [&](HNObject* pHNew) { return slot.create(flags, pHNew); });
  }

  template <typename Info>
  static NResult AddFromMemory(HNObject hTemplate, const Slot<Info>& slot, const void* pBuffer,
                               NSizeType bufferSize, NUInt flags, HNObject* pHPart) {
    N_CHECK(Begin(hTemplate, pHPart, slot.newPart));
    return AddPart(hTemplate, slot, pHPart, [&](HNObject* pHNew) {
      return slot.createFromMemory(pBuffer, bufferSize, flags, nullptr, pHNew);
    });
  }

  template <typename Info>
  static NResult AddCopy(HNObject hTemplate, const Slot<Info>& slot, HNObject hSource,
                         HNObject* pHPart) {
    N_CHECK(Begin(hTemplate, hSource, slot.sourcePart));
    N_CHECK(CheckNotNull(pHPart, slot.newPart));
    return AddPart(hTemplate, slot, pHPart,
                   [&](HNObject* pHNew) { return slot.clone(hSource, pHNew); });
  }

  template <typename Info>
  static NResult Remove(HNObject hTemplate, const Slot<Info>& slot) {
    N_CHECK(Begin(hTemplate));
    RemovePart(*AsMultiTemplate(hTemplate), slot);
    return N_OK;
  }

 private:
  static NResult Begin(HNObject hTemplate) {
    NErrorReset();
    N_CHECK_HANDLE(hTemplate, NTemplateTypeOf());
    return N_OK;
  }
  static NResult Begin(HNObject hTemplate, const void* argument, const PartArgument& name) {
    N_CHECK(Begin(hTemplate));
    return CheckNotNull(argument, name);
  }
  static NResult CheckNotNull(const void* argument, const PartArgument& name) {
    return argument != nullptr ? N_OK : nbase::Fail(N_E_ARGUMENT_NULL, name.nullText, name.name);
  }
};

}  // namespace

}  // namespace nrec

HNType NTemplateTypeOf(void) {
  static constexpr NType kType = nrec::ObjectType(u"NTemplate", sizeof(NTemplate), nrec::Dispose);
  return &kType;
}

NResult NTemplateCreate(HNObject* pHTemplate) { return NTemplateCreateEx(0, pHTemplate); }

NResult NTemplateCreateEx(NUInt, HNObject* pHTemplate) {
  NErrorReset();
  if (pHTemplate == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHTemplate");
  return nrec::Create(pHTemplate);
}

NResult NTemplateCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                  NTemplateInfo* pInfo, HNObject* pHTemplate) {
  NErrorReset();
  if (pBuffer == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pBuffer");
  if (pHTemplate == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHTemplate");
  if (pInfo != nullptr) {
    pInfo->FingersInfo = nullptr;
    pInfo->FacesInfo = nullptr;
    pInfo->IrisesInfo = nullptr;
    pInfo->PalmsInfo = nullptr;
  }
  N_CHECK(nrec::Create(pHTemplate));
  const NResult result =
      nrec::ReadParts(*nrec::AsMultiTemplate(*pHTemplate), pBuffer, bufferSize, flags, pInfo);
  if (NFailed(result)) {
    NObjectFree(*pHTemplate);
    *pHTemplate = nullptr;
    NTemplateInfoDispose(pInfo);
    return nbase::PassUp(result);
  }
  return N_OK;
}

NResult NTemplateCheck(const void* pBuffer, NSizeType bufferSize) {
  NErrorReset();
  nrec::StoredParts stored;
  N_CHECK(nrec::UnpackParts(pBuffer, bufferSize, true, stored));
  return nrec::ForEachSlot([&](const auto& slot) {
    const nrec::StoredPart& part = stored.parts[slot.index];
    return part.data != nullptr ? slot.check(part.data, part.size) : N_OK;
  });
}

NResult NTemplateGetFingers(HNTemplate hTemplate, HNFTemplate* pValue) {
  return nrec::SlotExports::Get(hTemplate, nrec::kFingersSlot, pValue);
}

NResult NTemplateAddFingers(HNTemplate hTemplate, HNFTemplate* pHFingers) {
  return NTemplateAddFingersEx(hTemplate, 0, pHFingers);
}

NResult NTemplateAddFingersEx(HNTemplate hTemplate, NUInt flags, HNFTemplate* pHFingers) {
  return nrec::SlotExports::AddEx(hTemplate, nrec::kFingersSlot, flags, pHFingers);
}

NResult NTemplateAddFingersFromMemory(HNTemplate hTemplate, const void* pBuffer,
                                      NSizeType bufferSize, NUInt flags, HNFTemplate* pHFingers) {
  return nrec::SlotExports::AddFromMemory(hTemplate, nrec::kFingersSlot, pBuffer, bufferSize, flags,
                                          pHFingers);
}

NResult NTemplateAddFingersCopy(HNTemplate hTemplate, HNFTemplate hSrcFingers,
                                HNFTemplate* pHFingers) {
  return nrec::SlotExports::AddCopy(hTemplate, nrec::kFingersSlot, hSrcFingers, pHFingers);
}

NResult NTemplateRemoveFingers(HNTemplate hTemplate) {
  return nrec::SlotExports::Remove(hTemplate, nrec::kFingersSlot);
}

NResult NTemplateGetFaces(HNTemplate hTemplate, HNLTemplate* pValue) {
  return nrec::SlotExports::Get(hTemplate, nrec::kFacesSlot, pValue);
}

NResult NTemplateAddFaces(HNTemplate hTemplate, HNLTemplate* pHFaces) {
  return NTemplateAddFacesEx(hTemplate, 0, pHFaces);
}

NResult NTemplateAddFacesEx(HNTemplate hTemplate, NUInt flags, HNLTemplate* pHFaces) {
  return nrec::SlotExports::AddEx(hTemplate, nrec::kFacesSlot, flags, pHFaces);
}

NResult NTemplateAddFacesFromMemory(HNTemplate hTemplate, const void* pBuffer, NSizeType bufferSize,
                                    NUInt flags, HNLTemplate* pHFaces) {
  return nrec::SlotExports::AddFromMemory(hTemplate, nrec::kFacesSlot, pBuffer, bufferSize, flags,
                                          pHFaces);
}

NResult NTemplateAddFacesCopy(HNTemplate hTemplate, HNLTemplate hSrcFaces, HNLTemplate* pHFaces) {
  return nrec::SlotExports::AddCopy(hTemplate, nrec::kFacesSlot, hSrcFaces, pHFaces);
}

NResult NTemplateRemoveFaces(HNTemplate hTemplate) {
  return nrec::SlotExports::Remove(hTemplate, nrec::kFacesSlot);
}

NResult NTemplateGetIrises(HNTemplate hTemplate, HNETemplate* pValue) {
  return nrec::SlotExports::Get(hTemplate, nrec::kIrisesSlot, pValue);
}

NResult NTemplateAddIrises(HNTemplate hTemplate, HNETemplate* pHIrises) {
  return NTemplateAddIrisesEx(hTemplate, 0, pHIrises);
}

NResult NTemplateAddIrisesEx(HNTemplate hTemplate, NUInt flags, HNETemplate* pHIrises) {
  return nrec::SlotExports::AddEx(hTemplate, nrec::kIrisesSlot, flags, pHIrises);
}

NResult NTemplateAddIrisesFromMemory(HNTemplate hTemplate, const void* pBuffer,
                                     NSizeType bufferSize, NUInt flags, HNETemplate* pHIrises) {
  return nrec::SlotExports::AddFromMemory(hTemplate, nrec::kIrisesSlot, pBuffer, bufferSize, flags,
                                          pHIrises);
}

NResult NTemplateAddIrisesCopy(HNTemplate hTemplate, HNETemplate hSrcIrises,
                               HNETemplate* pHIrises) {
  return nrec::SlotExports::AddCopy(hTemplate, nrec::kIrisesSlot, hSrcIrises, pHIrises);
}

NResult NTemplateRemoveIrises(HNTemplate hTemplate) {
  return nrec::SlotExports::Remove(hTemplate, nrec::kIrisesSlot);
}

NResult NTemplateGetPalms(HNTemplate hTemplate, HNFTemplate* pValue) {
  return nrec::SlotExports::Get(hTemplate, nrec::kPalmsSlot, pValue);
}

NResult NTemplateAddPalms(HNTemplate hTemplate, HNFTemplate* pHPalms) {
  return NTemplateAddPalmsEx(hTemplate, 0, pHPalms);
}

NResult NTemplateAddPalmsEx(HNTemplate hTemplate, NUInt flags, HNFTemplate* pHPalms) {
  return nrec::SlotExports::AddEx(hTemplate, nrec::kPalmsSlot, flags, pHPalms);
}

NResult NTemplateAddPalmsFromMemory(HNTemplate hTemplate, const void* pBuffer, NSizeType bufferSize,
                                    NUInt flags, HNFTemplate* pHPalms) {
  return nrec::SlotExports::AddFromMemory(hTemplate, nrec::kPalmsSlot, pBuffer, bufferSize, flags,
                                          pHPalms);
}

NResult NTemplateAddPalmsCopy(HNTemplate hTemplate, HNFTemplate hSrcPalms, HNFTemplate* pHPalms) {
  return nrec::SlotExports::AddCopy(hTemplate, nrec::kPalmsSlot, hSrcPalms, pHPalms);
}

NResult NTemplateRemovePalms(HNTemplate hTemplate) {
  return nrec::SlotExports::Remove(hTemplate, nrec::kPalmsSlot);
}

NResult NTemplateClear(HNObject hTemplate) {
  NErrorReset();
  N_CHECK_HANDLE(hTemplate, NTemplateTypeOf());
  nrec::ClearParts(*nrec::AsMultiTemplate(hTemplate));
  return N_OK;
}

NResult NTemplateClone(HNObject hTemplate, HNObject* pHClonedTemplate) {
  NErrorReset();
  N_CHECK_HANDLE(hTemplate, NTemplateTypeOf());
  if (pHClonedTemplate == nullptr) {
    return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHClonedTemplate");
  }
  N_CHECK(nrec::Create(pHClonedTemplate));
  const NResult result =
      nrec::CopyParts(*nrec::AsMultiTemplate(hTemplate), *nrec::AsMultiTemplate(*pHClonedTemplate));
  if (NFailed(result)) {
    NObjectFree(*pHClonedTemplate);
    *pHClonedTemplate = nullptr;
    return nbase::PassUp(result);
  }
  return N_OK;
}

NResult NTemplateGetSize(HNObject hTemplate, NUInt flags, NSizeType* pSize) {
  return NTemplateSaveToMemory(hTemplate, nullptr, 0, flags, pSize);
}

NResult NTemplateSaveToMemory(HNObject hTemplate, void* pBuffer, NSizeType bufferSize, NUInt flags,
                              NSizeType* pSize) {
  NErrorReset();
  N_CHECK_HANDLE(hTemplate, NTemplateTypeOf());
  N_CHECK_NOT_NULL(pSize);
  if (bufferSize != 0 && pBuffer == nullptr) N_CHECK_NOT_NULL(pBuffer);
  if ((bufferSize != 0 && bufferSize < nrec::kTemplateHeaderSize) ||
      (bufferSize == 0 && pBuffer != nullptr)) {
    return nbase::Fail(N_E_ARGUMENT, nrec::texts::kBufferSizeTooSmall);
  }
  return nrec::SaveParts(*nrec::AsMultiTemplate(hTemplate), pBuffer, bufferSize, flags, pSize);
}

void NTemplateInfoDispose(NTemplateInfo* pInfo) {
  if (pInfo == nullptr) return;
  nrec::ForEachSlot([pInfo](const auto& slot) {
    nrec::DisposePartInfo(pInfo->*slot.info);
    return N_OK;
  });
}
