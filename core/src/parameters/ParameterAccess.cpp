// Reading and setting one parameter: the NType and NObject parameter
// functions over the descriptor tree.
#include <cstring>

#include "nbase/NCheck.h"
#include "NParameters.h"
#include "parameters/ParameterDefaults.h"
#include "parameters/ParameterTree.h"
#include "parameters/ParameterValues.h"

namespace nbase::parameters {
namespace {

// The A forms exchange strings as narrow text, the W forms as wide text;
// every other value is the same in both.
enum class Text { kNarrow, kWide };

NInt IdOf(NUInt key) { return static_cast<NInt>(key & N_PARAMETER_KEY_ID_MASK); }

// A key without query bits asks for the value itself, so the NObject functions can pass a bare
// parameter id as the key.
bool AsksValue(NUInt key) { return (key & N_PARAMETER_KEY_QUERY_MASK) == 0; }

bool AsksReadOnly(NUInt key) {
  return (key & N_PARAMETER_KEY_QUERY_MASK) == N_PARAMETER_KEY_READ_ONLY;
}

NResult InvalidKey() {
  return Fail(N_E_ARGUMENT, u"parameterKey is invalid", u"parameterKey");
}

// A NULL hObject passes here, because static values and defaults can be reached without an object;
// SetParameter refuses it later where one is needed. An hObject of a derived type passes too, and
// the lookup then uses the tree of hType, not that of the object's own type.
NResult CheckArguments(HNType hType, HNObject hObject, const void* pValue) {
  N_CHECK_NOT_NULL(hType);
  if (hObject != nullptr && !NTypeIsInstanceOfTypeInternal(hType, hObject)) {
    return Fail(N_E_ARGUMENT, u"hObject type is not the one that is expected", u"hObject");
  }
  N_CHECK_NOT_NULL(pValue);
  return N_OK;
}

NResult Find(const NType& type, NUInt key, Located* at) {
  if (!FindParameter(type, IdOf(key), at)) {
    return Fail(N_E_PARAMETER, nullptr, u"parameterId");
  }
  // With the shape checked here, later code can count on at least one element and a size that is
  // not zero, even on the hook path, which never reaches ValueSlot. An array with arrayLength 0
  // stops here.
  N_CHECK(CheckValueShape(*at->descriptor));
  return N_OK;
}

// Hands a parameter of a listed part to the type's part function.
template <typename PartProc, typename Value>
NResult ForwardToPart(PartProc NParameterSet::*function, const NType& type, HNObject hObject,
                      NInt partId, NUInt key, Value* pValue) {
  // An id missing from type.parts is an argument error, while a listed one on a type without the
  // function is reported as not supported. The key is forwarded whole, so the part function has to
  // interpret its query bits.
  bool listed = false;
  for (NInt i = 0; i < type.partCount && !listed; ++i) listed = type.parts[i].id == partId;
  if (!listed) return Fail(N_E_ARGUMENT, u"partId is invalid", u"partId");
  const PartProc forward = type.parameters != nullptr ? type.parameters->*function : nullptr;
  if (forward == nullptr) return Fail(N_E_NOT_SUPPORTED);
  N_CHECK(forward(hObject, partId, key, pValue));
  return N_OK;
}

// Reads or writes a value through its hook when it has one, else at its slot.
template <typename Hook, typename Value, typename Plain>
NResult Access(const NType& type, HNObject object, const Located& at, Hook hook, Value* pValue,
               Plain plain) {
  // A hook gets the address of the group's block, not of the value, and it replaces ValueSlot with
  // its placement check.
  if (hook != nullptr) {
    N_CHECK(hook(GroupBase(object, at), pValue));
    return N_OK;
  }
  NByte* slot = nullptr;
  N_CHECK(ValueSlot(type, at, object, &slot));
  N_CHECK(plain(*at.descriptor, slot, pValue));
  return N_OK;
}

NResult ReadValue(const NType& type, HNObject object, const Located& at, void* pValue) {
  return Access(type, object, at, at.descriptor->getter, pValue, ReadPlain);
}

NResult GetValue(Text text, const NType& type, HNObject object, const Located& at,
                 void* pValue) {
  const NParameterDescriptor& descriptor = *at.descriptor;
  DefaultInstance defaults;
  // Without an object the value is read from a scratch instance, which lives until this function
  // returns. Plain strings outlive it because ReadPlain hands out clones.
  if (object == nullptr && !descriptor.isStatic) {
    N_CHECK(defaults.Create(type));
    object = defaults.object();
  }
  // Hooks and slots deal in wide text, so a narrow read goes through a temporary wide array that
  // frees its strings on every way out.
  if (text == Text::kWide || !IsString(descriptor)) return ReadValue(type, object, at, pValue);
  WideStrings wide;
  N_CHECK(wide.Allocate(ElementCount(descriptor)));
  N_CHECK(ReadValue(type, object, at, wide.data()));
  N_CHECK(wide.Narrow(static_cast<NAChar**>(pValue)));
  return N_OK;
}

// Bounds and names are checked before the setter or the slot is touched, so a value refused by
// them changes nothing.
NResult WriteValue(const NType& type, HNObject object, const Located& at, const void* pValue) {
  N_CHECK(CheckNewValue(*at.descriptor, pValue));
  return Access(type, object, at, at.descriptor->setter, pValue, StorePlain);
}

// Narrow text is widened into a temporary that is freed on return. StorePlain clones from it; a
// setter that keeps the text must copy it as well.
NResult SetValue(Text text, const NType& type, HNObject object, const Located& at,
                 const void* pValue) {
  const NParameterDescriptor& descriptor = *at.descriptor;
  if (text == Text::kWide || !IsString(descriptor)) return WriteValue(type, object, at, pValue);
  WideStrings wide;
  N_CHECK(wide.Widen(static_cast<const NAChar* const*>(pValue), ElementCount(descriptor)));
  return WriteValue(type, object, at, wide.data());
}

NResult GetParameter(Text text, HNType hType, HNObject hObject, NInt partId, NUInt key,
                     void* pValue) {
  N_CHECK(CheckArguments(hType, hObject, pValue));
  if (partId != 0) {
    return ForwardToPart(text == Text::kWide ? &NParameterSet::getParameterW
                                             : &NParameterSet::getParameterA,
                         *hType, hObject, partId, key, pValue);
  }
  if (!AsksValue(key) && !AsksReadOnly(key)) return InvalidKey();
  Located at;
  N_CHECK(Find(*hType, key, &at));
  // Answered from the descriptor alone: no hook or scratch instance is needed, and an NBool is
  // written whatever the parameter's own type.
  if (AsksReadOnly(key)) {
    const NBool readOnly = at.descriptor->isReadOnly ? NTrue : NFalse;
    std::memcpy(pValue, &readOnly, sizeof readOnly);
    return N_OK;
  }
  return GetValue(text, *hType, hObject, at, pValue);
}

NResult SetParameter(Text text, HNType hType, HNObject hObject, NInt partId, NUInt key,
                     const void* pValue) {
  N_CHECK(CheckArguments(hType, hObject, pValue));
  const NParameterSet* parameters = hType->parameters;
  // The type is asked before the part, the key and the id are checked, so canModify can be called
  // with an id the type does not have. Setting without an object skips it.
  if (hObject != nullptr && parameters != nullptr && parameters->canModify != nullptr) {
    N_CHECK(parameters->canModify(hObject, partId, IdOf(key)));
  }
  if (partId != 0) {
    return ForwardToPart(text == Text::kWide ? &NParameterSet::setParameterW
                                             : &NParameterSet::setParameterA,
                         *hType, hObject, partId, key, pValue);
  }
  if (!AsksValue(key)) return InvalidKey();
  Located at;
  N_CHECK(Find(*hType, key, &at));
  // Tested before the missing object, so a read-only parameter reports this error even when
  // hObject is NULL.
  if (at.descriptor->isReadOnly) {
    return Fail(N_E_PARAMETER_READ_ONLY, nullptr, u"parameterId");
  }
  // Without an object only a static value exists to be set.
  if (hObject == nullptr && !at.descriptor->isStatic) {
    return Fail(N_E_ARGUMENT_NULL, u"hObject is NULL", u"hObject");
  }
  return SetValue(text, *hType, hObject, at, pValue);
}

}  // namespace
}  // namespace nbase::parameters

using nbase::parameters::GetParameter;
using nbase::parameters::SetParameter;
using nbase::parameters::Text;

NResult NTypeGetParameterA(HNType hType, HNObject hObject, NInt partId, NUInt parameterKey,
                           void* pValue) {
  return GetParameter(Text::kNarrow, hType, hObject, partId, parameterKey, pValue);
}

NResult NTypeGetParameterW(HNType hType, HNObject hObject, NInt partId, NUInt parameterKey,
                           void* pValue) {
  return GetParameter(Text::kWide, hType, hObject, partId, parameterKey, pValue);
}

NResult NTypeSetParameterA(HNType hType, HNObject hObject, NInt partId, NUInt parameterKey,
                           const void* pValue) {
  return SetParameter(Text::kNarrow, hType, hObject, partId, parameterKey, pValue);
}

NResult NTypeSetParameterW(HNType hType, HNObject hObject, NInt partId, NUInt parameterKey,
                           const void* pValue) {
  return SetParameter(Text::kWide, hType, hObject, partId, parameterKey, pValue);
}

// NULL is refused here because the type is read from the object. Passing the object's own type
// makes the instance test in CheckArguments succeed, and part 0 selects the type's own tree.
NResult NObjectGetParameterW(HNObject hObject, NInt parameterId, void* pValue) {
  N_CHECK_NOT_NULL(hObject);
  return NTypeGetParameterW(hObject->type, hObject, 0, static_cast<NUInt>(parameterId), pValue);
}

NResult NObjectSetParameterW(HNObject hObject, NInt parameterId, const void* pValue) {
  return NObjectSetParameterWithPartW(hObject, 0, parameterId, pValue);
}

NResult NObjectSetParameterWithPartW(HNObject hObject, NInt partId, NInt parameterId,
                                     const void* pValue) {
  N_CHECK_NOT_NULL(hObject);
  return NTypeSetParameterW(hObject->type, hObject, partId, static_cast<NUInt>(parameterId),
                            pValue);
}
