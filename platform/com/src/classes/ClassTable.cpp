// The classes that CoCreateInstance makes: the layer's own, then those
// that libraries registered.
#include "apartments/Apartment.h"
#include "classes/ClassRegistry.h"
#include "platform/WbemCli.h"
#include "platform/WinCom.h"
#include "wmi/Locator.h"

namespace {

// A row pairs a class identifier with its maker; the identifier is held by reference, so it must
// name an object that lives as long as the table.
struct ComClass {
  const CLSID& classId;
  HRESULT (*create)(REFIID interfaceId, void** object);
};

constexpr ComClass kClasses[] = {
    {CLSID_WbemAdministrativeLocator, &platform::com::wmi::CreateLocator},
};

}  // namespace

HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD classContext, REFIID interfaceId,
                         LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (!platform::com::IsComInitialized()) return CO_E_NOTINITIALIZED;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  // Other contexts in the mask do no harm as long as the in-process bit is among them.
  if ((classContext & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
  // These come before the registered classes, so a registration under the same identifier never
  // replaces one.
  for (const ComClass& comClass : kClasses) {
    if (comClass.classId == classId) return comClass.create(interfaceId, object);
  }
  return platform::com::CreateRegisteredInstance(classId, interfaceId, object);
}
