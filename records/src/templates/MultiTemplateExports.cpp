// The NTemplate exports. Each clears the thread's error record first.
#include "templates/MultiTemplate.h"

// The same as NTemplateCreateEx with flags 0.
NResult NTemplateCreate(HNObject* pHTemplate) { return NTemplateCreateEx(0, pHTemplate); }

// The flags are accepted but not used. The new template has four empty slots.
NResult NTemplateCreateEx(NUInt, HNObject* pHTemplate) {
  NErrorReset();
  if (pHTemplate == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHTemplate");
  return nrec::Create(pHTemplate);
}

// Creates an empty template, then lets ReadParts fill it. The caller gets either a complete
// template or NULL, and releases a filled pInfo with NTemplateInfoDispose.
NResult NTemplateCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                  NTemplateInfo* pInfo, HNObject* pHTemplate) {
  NErrorReset();
  if (pBuffer == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pBuffer");
  if (pHTemplate == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pHTemplate");
  // Done before anything is read, because the failure path below disposes of whichever of these
  // pointers is not NULL.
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
    // Disposing of the template also releases the parts that were attached before the failure.
    NObjectFree(*pHTemplate);
    *pHTemplate = nullptr;
    // Frees the info blocks of the parts reached before the failure; a NULL pInfo is accepted.
    NTemplateInfoDispose(pInfo);
    return nbase::PassUp(result);
  }
  return N_OK;
}

// Checks the stored form without making a template: the container is unpacked first, then each
// part present goes to the check of its own kind. The first failure ends the walk.
NResult NTemplateCheck(const void* pBuffer, NSizeType bufferSize) {
  NErrorReset();
  nrec::StoredParts stored;
  N_CHECK(nrec::UnpackParts(pBuffer, bufferSize, true, stored));
  return nrec::ForEachSlot([&](const auto& slot) {
    const nrec::StoredPart& part = stored.parts[slot.index];
    return part.data != nullptr ? slot.check(part.data, part.size) : N_OK;
  });
}

// An empty slot is not an error: *pValue is then NULL. The part stays owned by the template.
NResult NTemplateGetFingers(HNTemplate hTemplate, HNFTemplate* pValue) {
  return nrec::SlotExports::Get(hTemplate, nrec::kFingersSlot, pValue);
}

NResult NTemplateAddFingers(HNTemplate hTemplate, HNFTemplate* pHFingers) {
  return NTemplateAddFingersEx(hTemplate, 0, pHFingers);
}

// Succeeds only while the slot is empty; a template that already has fingers must lose them first.
// The slot's create makes the part with NFalse, so it is not a palm template.
NResult NTemplateAddFingersEx(HNTemplate hTemplate, NUInt flags, HNFTemplate* pHFingers) {
  return nrec::SlotExports::AddEx(hTemplate, nrec::kFingersSlot, flags, pHFingers);
}

// The reader is the same one that palms use, so AttachPart looks at IsPalm afterwards and refuses
// a palm template here.
NResult NTemplateAddFingersFromMemory(HNTemplate hTemplate, const void* pBuffer,
                                      NSizeType bufferSize, NUInt flags, HNFTemplate* pHFingers) {
  return nrec::SlotExports::AddFromMemory(hTemplate, nrec::kFingersSlot, pBuffer, bufferSize, flags,
                                          pHFingers);
}

// Attaches a clone, so hSrcFingers itself is left to the caller. *pHFingers gets the clone's
// handle.
NResult NTemplateAddFingersCopy(HNTemplate hTemplate, HNFTemplate hSrcFingers,
                                HNFTemplate* pHFingers) {
  return nrec::SlotExports::AddCopy(hTemplate, nrec::kFingersSlot, hSrcFingers, pHFingers);
}

// Empties the slot before the part is released. New fingers can be added afterwards.
NResult NTemplateRemoveFingers(HNTemplate hTemplate) {
  return nrec::SlotExports::Remove(hTemplate, nrec::kFingersSlot);
}

// Gives NULL and succeeds when the template has no faces.
NResult NTemplateGetFaces(HNTemplate hTemplate, HNLTemplate* pValue) {
  return nrec::SlotExports::Get(hTemplate, nrec::kFacesSlot, pValue);
}

NResult NTemplateAddFaces(HNTemplate hTemplate, HNLTemplate* pHFaces) {
  return NTemplateAddFacesEx(hTemplate, 0, pHFaces);
}

// The faces slot has no otherKind text, so the test for finger or palm is skipped and only a
// filled slot is refused.
NResult NTemplateAddFacesEx(HNTemplate hTemplate, NUInt flags, HNLTemplate* pHFaces) {
  return nrec::SlotExports::AddEx(hTemplate, nrec::kFacesSlot, flags, pHFaces);
}

// No info is handed back: the slot's reader gets NULL for it. The part is read completely before
// the slot is tested, so a filled slot is reported after a successful read.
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

// Gives NULL and succeeds when the template has no irises.
NResult NTemplateGetIrises(HNTemplate hTemplate, HNETemplate* pValue) {
  return nrec::SlotExports::Get(hTemplate, nrec::kIrisesSlot, pValue);
}

NResult NTemplateAddIrises(HNTemplate hTemplate, HNETemplate* pHIrises) {
  return NTemplateAddIrisesEx(hTemplate, 0, pHIrises);
}

// Reaches NETemplateCreateEx through the slot, so the flags passed here have no effect.
NResult NTemplateAddIrisesEx(HNTemplate hTemplate, NUInt flags, HNETemplate* pHIrises) {
  return nrec::SlotExports::AddEx(hTemplate, nrec::kIrisesSlot, flags, pHIrises);
}

// The buffer must hold an iris template, the "NET" container, not a single "NER" record.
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

// Palms have the same handle type as fingers; the two are told apart by the slot and by IsPalm.
NResult NTemplateGetPalms(HNTemplate hTemplate, HNFTemplate* pValue) {
  return nrec::SlotExports::Get(hTemplate, nrec::kPalmsSlot, pValue);
}

NResult NTemplateAddPalms(HNTemplate hTemplate, HNFTemplate* pHPalms) {
  return NTemplateAddPalmsEx(hTemplate, 0, pHPalms);
}

// The slot's create passes NTrue, which makes the part a palm template and lets it pass the kind
// test in AttachPart.
NResult NTemplateAddPalmsEx(HNTemplate hTemplate, NUInt flags, HNFTemplate* pHPalms) {
  return nrec::SlotExports::AddEx(hTemplate, nrec::kPalmsSlot, flags, pHPalms);
}

NResult NTemplateAddPalmsFromMemory(HNTemplate hTemplate, const void* pBuffer, NSizeType bufferSize,
                                    NUInt flags, HNFTemplate* pHPalms) {
  return nrec::SlotExports::AddFromMemory(hTemplate, nrec::kPalmsSlot, pBuffer, bufferSize, flags,
                                          pHPalms);
}

// The source is cloned before its kind is tested: given a finger template, AttachPart refuses the
// clone and frees it, and the source is untouched.
NResult NTemplateAddPalmsCopy(HNTemplate hTemplate, HNFTemplate hSrcPalms, HNFTemplate* pHPalms) {
  return nrec::SlotExports::AddCopy(hTemplate, nrec::kPalmsSlot, hSrcPalms, pHPalms);
}

NResult NTemplateRemovePalms(HNTemplate hTemplate) {
  return nrec::SlotExports::Remove(hTemplate, nrec::kPalmsSlot);
}

// Empties the four slots but keeps the template, so its handle stays usable.
NResult NTemplateClear(HNObject hTemplate) {
  NErrorReset();
  N_CHECK_HANDLE(hTemplate, NTemplateTypeOf());
  nrec::ClearParts(*nrec::AsMultiTemplate(hTemplate));
  return N_OK;
}

// Clones part by part into a new template. If one part cannot be cloned, the new template is freed
// with the parts it already has, and the caller gets NULL.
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

// A save without a buffer, which just measures.
NResult NTemplateGetSize(HNObject hTemplate, NUInt flags, NSizeType* pSize) {
  return NTemplateSaveToMemory(hTemplate, nullptr, 0, flags, pSize);
}

NResult NTemplateSaveToMemory(HNObject hTemplate, void* pBuffer, NSizeType bufferSize, NUInt flags,
                              NSizeType* pSize) {
  NErrorReset();
  N_CHECK_HANDLE(hTemplate, NTemplateTypeOf());
  N_CHECK_NOT_NULL(pSize);
  // A NULL buffer with a size is reported as a NULL pBuffer; NULL with size 0 goes on and
  // measures.
  if (bufferSize != 0 && pBuffer == nullptr) N_CHECK_NOT_NULL(pBuffer);
  // Refuses a buffer too small for the header, and a buffer given with size 0. SaveParts relies on
  // this when it subtracts the header size from bufferSize.
  if ((bufferSize != 0 && bufferSize < nrec::kTemplateHeaderSize) ||
      (bufferSize == 0 && pBuffer != nullptr)) {
    return nbase::Fail(N_E_ARGUMENT, nrec::texts::kBufferSizeTooSmall);
  }
  return nrec::SaveParts(*nrec::AsMultiTemplate(hTemplate), pBuffer, bufferSize, flags, pSize);
}

// Frees the info blocks that pInfo points to, but not pInfo itself. DisposePartInfo sets each
// pointer to NULL, so a second call finds nothing left to free.
void NTemplateInfoDispose(NTemplateInfo* pInfo) {
  if (pInfo == nullptr) return;
  nrec::ForEachSlot([pInfo](const auto& slot) {
    nrec::DisposePartInfo(pInfo->*slot.info);
    return N_OK;
  });
}
