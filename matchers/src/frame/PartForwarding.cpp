/*
 * Forwards parameter reads and writes to an inner matcher, except that a pinned parameter's value
 * is answered and its change refused here; after a reset the pin is set again.
 */
#include "frame/PartForwarding.h"

#include <cstring>

#include "nbase/NCheck.h"

namespace nmatch {

namespace {

// The query bits are masked off, so a query about the pinned parameter matches too and callers
// must test QueryOf separately.
bool AddressesPin(const PartTarget& target, NUInt key) {
  return target.pin != nullptr &&
         (key & N_PARAMETER_KEY_ID_MASK) == static_cast<NUInt>(target.pin->id);
}

NUInt QueryOf(NUInt key) { return key & N_PARAMETER_KEY_QUERY_MASK; }

}  // namespace

// The parameter layer has checked pValue before it called the part function.
NResult GetThroughPart(PartGetter get, const PartTarget& target, NUInt key, void* pValue) {
  if (AddressesPin(target, key)) {
    if (QueryOf(key) == N_PARAMETER_KEY_READ_ONLY) {
      const NBool readOnly = NTrue;
      std::memcpy(pValue, &readOnly, sizeof readOnly);
      return N_OK;
    }
    if (QueryOf(key) == 0) {
      std::memcpy(pValue, target.pin->value, target.pin->size);
      return N_OK;
    }
  }
  // Other queries about the pinned parameter also arrive here and go to the inner type.
  N_CHECK(get(target.type, target.object, target.partId, key, pValue));
  return N_OK;
}

NResult SetThroughPart(PartSetter set, const PartTarget& target, NUInt key, const void* pValue) {
  if (AddressesPin(target, key) && QueryOf(key) == 0) {
    return nbase::Fail(N_E_PARAMETER_READ_ONLY, nullptr, u"parameterId");
  }
  N_CHECK(set(target.type, target.object, target.partId, key, pValue));
  return N_OK;
}

NResult ResetPinned(HNObject hInner, const PinnedParameter& pin) {
  // The reset must come first, because restoring the defaults afterwards would overwrite the
  // pinned value.
  N_CHECK(NObjectReset(hInner));
  N_CHECK(NObjectSetParameterW(hInner, pin.id, pin.value));
  return N_OK;
}

}  // namespace nmatch
