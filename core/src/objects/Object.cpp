// Creating, freeing and testing objects.
#include <cstring>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NObject.h"

namespace {

constinit const NType kObjectType = {
    .name = u"NObject",
    .flags = 1,
    .instanceSize = sizeof(NObject),
};

// True when candidate is wanted or one of its descendants.
bool IsSameOrDescendant(HNType wanted, HNType candidate) {
  while (candidate != nullptr) {
    if (candidate == wanted) return true;
    if (candidate->parentTypeOf == nullptr) return false;
    candidate = candidate->parentTypeOf();
  }
  return false;
}

// A string parameter with no setter, not static and not read-only lives in
// the object, which owns it. The others are the type's dispose to release.
bool IsOwnedString(const NParameterDescriptor& descriptor) {
  return !descriptor.isStatic && !descriptor.isReadOnly && descriptor.setter == nullptr &&
         (descriptor.valueType & N_VALUE_TYPE_CODE_MASK) == N_VALUE_TYPE_STRING;
}

void FreeStringSlots(const NParameterDescriptor& descriptor, NByte* base) {
  const NInt count =
      (descriptor.valueType & N_VALUE_TYPE_ARRAY_FLAG) != 0 ? descriptor.arrayLength : 1;
  NByte* slot = base + descriptor.place;
  for (NInt i = 0; i < count; ++i, slot += sizeof(NWChar*)) {
    // Places are offsets chosen by each type; copying the pointer in and out
    // makes no assumption about their alignment.
    NWChar* text = nullptr;
    std::memcpy(&text, slot, sizeof text);
    NFree(text);
    text = nullptr;
    std::memcpy(slot, &text, sizeof text);
  }
}

void FreeOwnedStrings(const NParameterDescriptor& group, NByte* base) {
  for (NInt i = 0; i < group.childCount; ++i) {
    const NParameterDescriptor& child = group.children[i];
    if (child.valueType == N_VALUE_TYPE_GROUP) {
      FreeOwnedStrings(child, base + child.place);
    } else if (IsOwnedString(child)) {
      FreeStringSlots(child, base);
    }
  }
}

}  // namespace

NResult NObjectCreate(HNType pType, HNObject* ppObject) {
  if (ppObject != nullptr) *ppObject = nullptr;
  N_CHECK_NOT_NULL(pType);
  N_CHECK_NOT_NULL(ppObject);
  // A record smaller than the header still gets a block that holds one.
  const NSizeType size =
      pType->instanceSize < sizeof(NObject) ? sizeof(NObject) : pType->instanceSize;
  void* block = nullptr;
  N_CHECK(NCAlloc(size, &block));
  auto* object = static_cast<HNObject>(block);
  object->type = pType;
  *ppObject = object;
  return N_OK;
}

void NObjectFree(HNObject hObject) {
  if (hObject == nullptr || hObject->owner != nullptr || hObject->type->dispose == nullptr) return;
  hObject->type->dispose(hObject);
}

void NObjectFreeInstance(HNObject hObject) {
  if (hObject == nullptr) return;
  const NParameterSet* parameters = hObject->type->parameters;
  if (parameters != nullptr && parameters->root != nullptr) {
    FreeOwnedStrings(*parameters->root,
                     reinterpret_cast<NByte*>(hObject) - hObject->type->parameterBaseOffset);
  }
  NFree(hObject);
}

HNType NObjectTypeOf(void) { return &kObjectType; }

NResult NObjectGetType(HNObject hObject, HNType* pValue) {
  N_CHECK_NOT_NULL(hObject);
  N_CHECK_NOT_NULL(pValue);
  *pValue = hObject->type;
  return N_OK;
}

NResult NTypeIsBaseOf(HNType hType, HNType hOtherType, NBool* pValue) {
  N_CHECK_NOT_NULL(hType);
  N_CHECK_NOT_NULL(pValue);
  *pValue = IsSameOrDescendant(hType, hOtherType) ? NTrue : NFalse;
  return N_OK;
}

NResult NTypeIsInstanceOfType(HNType hType, HNObject hObject, NBool* pValue) {
  N_CHECK_NOT_NULL(hType);
  N_CHECK_NOT_NULL(pValue);
  if (hObject == nullptr) {
    *pValue = NFalse;
    return N_OK;
  }
  HNType objectType = nullptr;
  N_CHECK(NObjectGetType(hObject, &objectType));
  N_CHECK(NTypeIsBaseOf(hType, objectType, pValue));
  return N_OK;
}

NBool NTypeIsInstanceOfTypeInternal(HNType hType, HNObject hObject) {
  return IsSameOrDescendant(hType, hObject->type) ? NTrue : NFalse;
}
