/*
 * Lists the capture devices as COM monikers for callers that look for a camera.
 * CreateClassEnumerator takes the current device list, wraps each device in a DeviceMoniker and
 * hands the collected monikers to an enumerator. An unknown category and an empty list both give
 * S_FALSE and a null enumerator, so callers must test for S_OK rather than for success.
 */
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
    // Growing the list can throw, and an exception must not cross a COM call.
    return WithoutExceptions(E_OUTOFMEMORY, [&] {
      std::vector<ComRef<IMoniker>> list;
      for (auto& device : sources::ListCaptureDevices()) {
        ComRef<IMoniker> moniker;
        // A device whose moniker cannot be made is left out, and the others are still listed.
        if (SUCCEEDED(MakeObject<DeviceMoniker>(IID_IMoniker, moniker.PutVoid(), device))) {
          list.push_back(std::move(moniker));
        }
      }
      if (list.empty()) return S_FALSE;
      return MonikerEnumerator::Make(std::move(list), monikers);
    });
  }
};

}  // namespace

HRESULT CreateDeviceEnumerator(REFIID interfaceId, void** object) {
  return MakeObject<DeviceEnumerator>(interfaceId, object);
}

}  // namespace platform::dshow
