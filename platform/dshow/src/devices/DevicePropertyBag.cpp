/*
 * Answers reads of a capture device's name and path with strings allocated for the caller.
 */
#include "src/devices/DevicePropertyBag.h"

#include <optional>
#include <string_view>

namespace platform::dshow {

DevicePropertyBag::DevicePropertyBag(std::shared_ptr<sources::CaptureDevice> device)
    : CUnknown(L"device property bag", nullptr), device_(std::move(device)) {}

HRESULT DevicePropertyBag::NonDelegatingQueryInterface(REFIID interfaceId, void** object) {
  if (interfaceId == IID_IPropertyBag) return GetInterface(static_cast<IPropertyBag*>(this), object);
  return CUnknown::NonDelegatingQueryInterface(interfaceId, object);
}

HRESULT DevicePropertyBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
  if (name == nullptr || value == nullptr) return E_POINTER;
  // An empty variant takes any type; otherwise the caller must ask for a string.
  if (value->vt != VT_EMPTY && value->vt != VT_BSTR) return E_INVALIDARG;
  const std::wstring_view key = name;
  std::optional<std::wstring> text;
  if (key == L"FriendlyName") text = device_->FriendlyName();
  if (key == L"DevicePath") text = device_->DevicePath();
  // An unknown key and a device without a name both end here.
  if (!text) return E_INVALIDARG;
  // The copy is made before the variant is cleared, so running out of memory leaves the caller's
  // value as it was.
  const BSTR copy = SysAllocStringLen(text->data(), static_cast<UINT>(text->size()));
  if (copy == nullptr) return E_OUTOFMEMORY;
  VariantClear(value);
  value->vt = VT_BSTR;
  value->bstrVal = copy;
  return S_OK;
}

}  // namespace platform::dshow
