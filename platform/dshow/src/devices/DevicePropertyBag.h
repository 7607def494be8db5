#pragma once

#include <memory>

#include "platform/StreamBase.h"
#include "sources/CaptureSource.h"

namespace platform::dshow {

// Read-only: "FriendlyName" (absent when the device has no name) and
// "DevicePath", as VT_BSTR.
class DevicePropertyBag final : public CUnknown, public IPropertyBag {
 public:
  explicit DevicePropertyBag(std::shared_ptr<sources::CaptureDevice> device);

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override;

  HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* errorLog) override;
  HRESULT Write(LPCOLESTR, VARIANT*) override { return E_FAIL; }

 private:
  std::shared_ptr<sources::CaptureDevice> device_;
};

}  // namespace platform::dshow
