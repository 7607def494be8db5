// The multi-modal template object (NTemplate): four slots, each holding at
// most one part that the object owns, in the order finger, face, iris, palm.
// The object's operations, shared by its file and its exports' file.
#pragma once

#include "NTemplate.h"
#include "finger/FingerTemplate.h"
#include "templates/MultiTemplateStoredForm.h"
#include "templates/TemplateObject.h"

namespace nrec {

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

inline constexpr Slot<NFTemplateInfo> kFingersSlot = {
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

inline constexpr Slot<NLTemplateInfo> kFacesSlot = {kFacesIndex,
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

inline constexpr Slot<NETemplateInfo> kIrisesSlot = {kIrisesIndex,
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

inline constexpr Slot<NFTemplateInfo> kPalmsSlot = {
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

inline NTemplate* AsMultiTemplate(HNObject hTemplate) {
  return reinterpret_cast<NTemplate*>(hTemplate);
}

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

template <typename Info>
void DisposePartInfo(Info*& pPartInfo) {
  if (pPartInfo == nullptr) return;
  DisposeTemplateInfo(pPartInfo);
  NFree(pPartInfo);
  pPartInfo = nullptr;
}

void ClearParts(NTemplate& multiTemplate);

NResult ReadParts(NTemplate& multiTemplate, const void* pBuffer, NSizeType bufferSize, NUInt flags,
                  NTemplateInfo* pInfo);

NResult CopyParts(const NTemplate& source, NTemplate& copy);

// Every part saved at its final place behind the header, then the header
// packed around them; without a buffer, only measured.
NResult SaveParts(const NTemplate& multiTemplate, void* pBuffer, NSizeType bufferSize, NUInt flags,
                  NSizeType* pSize);

NResult Create(HNObject* pHTemplate);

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

}  // namespace nrec
