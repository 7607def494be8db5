/*
 * Empties variants: clearing first frees an owned string, then resets through VariantInit, so a
 * second clear finds VT_EMPTY and frees nothing.
 */
#include "platform/OleAuto.h"

void VariantInit(VARIANT* variant) {
  if (variant != nullptr) *variant = VARIANT{};
}

HRESULT VariantClear(VARIANT* variant) {
  if (variant == nullptr) return E_INVALIDARG;
  switch (variant->vt) {
    case VT_BSTR: SysFreeString(variant->bstrVal); break;
    case VT_EMPTY:
    case VT_NULL:
    case VT_I4:
    case VT_BOOL:
    case VT_UI1: break;
    default: return DISP_E_BADVARTYPE;
  }
  VariantInit(variant);
  return S_OK;
}
