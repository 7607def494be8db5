#include "src/devices/DeviceEnumerator.h"

#include "platform/Uuids.h"
#include "src/base/Enumerators.h"
#include "src/base/Guarded.h"
#include "src/base/MakeObject.h"
#include "src/devices/DeviceMoniker.h"

namespace platform::dshow {

namespace {

class DeviceEnumerator final : public CUnknown, public ICreateDevEnum {
 public:
  DeviceEnumerator() : CUnknown(L"system device enumerator", nullptr) {}

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override {
    if (interfaceId == IID_ICreateDevEnum) return GetInterface(static_cast<ICreateDevEnum*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(interfaceId, object);
  }

  // The devices are listed anew for each enumerator, so that one made
  // after a camera came or went sees it.
  HRESULT CreateClassEnumerator(REFCLSID category, IEnumMoniker** monikers, DWORD) override {
    if (monikers == nullptr) return E_POINTER;
    *monikers = nullptr;
    if (category != CLSID_VideoInputDeviceCategory) return S_FALSE;
    return WithoutExceptions(E_OUTOFMEMORY, [&] {
      std::vector<IMoniker*> list;
      for (auto& device : sources::ListCaptureDevices()) {
        IMoniker* moniker = nullptr;
        if (SUCCEEDED(MakeObject<DeviceMoniker>(IID_IMoniker, reinterpret_cast<void**>(&moniker), device))) {
          list.push_back(moniker);
        }
      }
      if (list.empty()) return S_FALSE;
      const HRESULT result = MonikerEnumerator::Make(list, monikers);
      for (IMoniker* moniker : list) moniker->Release();
      return result;
    });
  }
};

}  // namespace

HRESULT CreateDeviceEnumerator(REFIID interfaceId, void** object) {
  return MakeObject<DeviceEnumerator>(interfaceId, object);
}

}  // namespace platform::dshow
