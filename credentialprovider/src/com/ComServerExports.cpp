// The module's COM entry points: LogonUI takes the class object of either
// class identifier, and asks whether the module may be unloaded.
#include "com/CClassFactory.h"
#include "com/ComCallGuard.h"
#include "com/ComObjectCount.h"
#include "com/ComServerExports.h"
#include "platform/ComRef.h"

namespace {

// The identifiers the installation registers for the provider and the
// filter; either yields the same class object.
constexpr CLSID kProviderClass = {
    0x5B07B2D6, 0x02B6, 0x4297, {0xB3, 0xA0, 0x14, 0xF4, 0x51, 0x0F, 0xE9, 0x59}};
constexpr CLSID kFilterClass = {
    0x0B59419D, 0x5540, 0x4CC1, {0xA0, 0x02, 0x0A, 0x42, 0x34, 0x03, 0xFE, 0x83}};

}  // namespace

HRESULT DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** object) {
  return zandrel::GuardComCall(GLIMRA_COM_SITE("DllGetClassObject"), [&] {
    // A caller may test the pointer rather than the result.
    if (object != nullptr) *object = nullptr;
    if (classId != kProviderClass && classId != kFilterClass) return CLASS_E_CLASSNOTAVAILABLE;
    // The creation's reference goes once the caller has its own.
    const auto factory =
        platform::ComRef<zandrel::CClassFactory>::Adopt(new (std::nothrow) zandrel::CClassFactory);
    if (!factory) return E_OUTOFMEMORY;
    return factory->QueryInterface(interfaceId, object);
  });
}

HRESULT DllCanUnloadNow() { return zandrel::ComObjectCount() > 0 ? S_FALSE : S_OK; }
