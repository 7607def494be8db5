#pragma once

#include <memory>

#include "platform/StreamBase.h"
#include "sources/CaptureSource.h"

namespace platform::dshow {

class DeviceMoniker final : public CUnknown, public IMoniker {
 public:
  explicit DeviceMoniker(std::shared_ptr<sources::CaptureDevice> device);

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override;

  // E_FAIL for a device whose filter cannot be bound.
  HRESULT BindToObject(IBindCtx* context, IMoniker* left, REFIID interfaceId, void** object) override;
  // The property bag: "FriendlyName" (when the device has one) and
  // "DevicePath".
  HRESULT BindToStorage(IBindCtx* context, IMoniker* left, REFIID interfaceId, void** object) override;
  HRESULT GetDisplayName(IBindCtx* context, IMoniker* left, LPOLESTR* name) override;

 private:
  std::shared_ptr<sources::CaptureDevice> device_;
};

}  // namespace platform::dshow
