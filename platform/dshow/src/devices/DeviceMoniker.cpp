/*
 * Stands for one capture device that has not been opened yet. BindToObject makes its source
 * filter, BindToStorage its property bag, and GetDisplayName a string built from its path. All of
 * them work on the shared device_, which keeps the device object alive as long as the moniker
 * exists.
 */
#include "src/devices/DeviceMoniker.h"

#include <cwchar>

#include "src/base/MakeObject.h"
#include "src/devices/DevicePropertyBag.h"
#include "sources/CaptureSourceFilter.h"

namespace platform::dshow {

DeviceMoniker::DeviceMoniker(std::shared_ptr<sources::CaptureDevice> device)
    : CUnknown(L"device moniker", nullptr), device_(std::move(device)) {}

HRESULT DeviceMoniker::NonDelegatingQueryInterface(REFIID interfaceId, void** object) {
  if (interfaceId == IID_IMoniker) return GetInterface(static_cast<IMoniker*>(this), object);
  return CUnknown::NonDelegatingQueryInterface(interfaceId, object);
}

HRESULT DeviceMoniker::BindToObject(IBindCtx*, IMoniker*, REFIID interfaceId, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (device_->BindFails()) return E_FAIL;
  return sources::CreateCaptureSourceFilter(device_, interfaceId, object);
}

HRESULT DeviceMoniker::BindToStorage(IBindCtx*, IMoniker*, REFIID interfaceId, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (interfaceId != IID_IPropertyBag) return MK_E_NOSTORAGE;
  return MakeObject<DevicePropertyBag>(interfaceId, object, device_);
}

HRESULT DeviceMoniker::GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* name) {
  if (name == nullptr) return E_POINTER;
  // The string is "@device:" followed by the device path. It is copied with its terminator into
  // task memory, which the caller frees with CoTaskMemFree.
  const std::wstring display = L"@device:" + device_->DevicePath();
  *name = static_cast<LPOLESTR>(CoTaskMemAlloc((display.size() + 1) * sizeof(OLECHAR)));
  if (*name == nullptr) return E_OUTOFMEMORY;
  std::wmemcpy(*name, display.c_str(), display.size() + 1);
  return S_OK;
}

}  // namespace platform::dshow
