/*
 * Brings an object to its type's defaults, in place for NObjectReset or on a scratch instance for
 * DefaultInstance. Both go through ResetParameters, where zeroing has to come first because the
 * type's reset writes over the zeros. The destructor also frees a scratch instance whose reset
 * failed inside Create.
 */
#include "parameters/ParameterDefaults.h"

#include <cstring>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NParameters.h"
#include "parameters/ParameterTree.h"

namespace nbase::parameters {

namespace {

void ZeroPlainValue(HNObject object, const PlainValue& value) {
  NByte* slot = reinterpret_cast<NByte*>(object) + value.offset;
  // Strings are freed while the slot still holds their pointers; the memset then leaves NULL, so a
  // later reset cannot free them twice.
  for (NInt i = 0; value.isString && i < value.count; ++i) {
    NWChar* text = nullptr;
    std::memcpy(&text, slot + i * sizeof(NWChar*), sizeof text);
    NFree(text);
  }
  std::memset(slot, 0, value.size);
}

}  // namespace

NResult ResetParameters(const NType& type, HNObject object) {
  N_CHECK(ForEachPlainValue(type, [object](const PlainValue& value) {
    ZeroPlainValue(object, value);
    return N_OK;
  }));
  if (type.parameters != nullptr && type.parameters->reset != nullptr) {
    N_CHECK(type.parameters->reset(object));
  }
  return N_OK;
}

DefaultInstance::~DefaultInstance() {
  if (object_ == nullptr) return;
  if (object_->type->dispose != nullptr) {
    object_->type->dispose(object_);
  } else {
    NObjectFreeInstance(object_);
  }
}

NResult DefaultInstance::Create(const NType& type) {
  N_CHECK(NObjectCreate(&type, &object_));
  N_CHECK(ResetParameters(type, object_));
  return N_OK;
}

}  // namespace nbase::parameters

NResult NObjectReset(HNObject hObject) {
  N_CHECK_NOT_NULL(hObject);
  N_CHECK(nbase::parameters::ResetParameters(*hObject->type, hObject));
  return N_OK;
}
