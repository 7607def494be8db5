// One process-wide list of registered class objects, each with the cookie
// that revokes it.
#include "classes/ClassRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Registration {
  CLSID classId;
  // Holds the reference that QueryInterface added at registration; CoRevokeClassObject gives it
  // back.
  IClassFactory* factory;
  DWORD cookie;
};

struct Registry {
  std::mutex lock;
  std::vector<Registration> entries;
  // Incremented before use, so the first cookie is 1, distinct from the 0 that a duplicate
  // registration leaves in the caller's variable.
  DWORD lastCookie = 0;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // outlives every unloading library
  return *registry;
}

}  // namespace

namespace platform::com {

HRESULT CreateRegisteredInstance(REFCLSID classId, REFIID interfaceId, void** object) {
  IClassFactory* factory = nullptr;
  {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    const auto found = std::find_if(registry.entries.begin(), registry.entries.end(),
                                    [&](const Registration& entry) { return entry.classId == classId; });
    if (found == registry.entries.end()) return REGDB_E_CLASSNOTREG;
    factory = found->factory;
    // Taken while the lock is held: otherwise a revoke on another thread could drop the last
    // reference between the lookup and CreateInstance.
    factory->AddRef();
  }
  // The factory is called outside the lock: it may create objects that ask
  // the table in turn.
  const HRESULT result = factory->CreateInstance(nullptr, interfaceId, object);
  factory->Release();
  return result;
}

}  // namespace platform::com

HRESULT CoRegisterClassObject(REFCLSID classId, IUnknown* classObject, DWORD, DWORD,
                              LPDWORD cookie) {
  if (classObject == nullptr || cookie == nullptr) return E_INVALIDARG;
  *cookie = 0;
  void* factory = nullptr;
  // Asked before locking, because this runs the object's own code and the mutex is not recursive.
  // On success the reference it adds passes to the table.
  if (FAILED(classObject->QueryInterface(IID_IClassFactory, &factory))) return E_NOINTERFACE;
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  const bool known = std::any_of(registry.entries.begin(), registry.entries.end(),
                                 [&](const Registration& entry) { return entry.classId == classId; });
  // The check and the insertion share one lock, so two threads cannot both register the same
  // class. A duplicate gives back its new reference, since the table will not keep it.
  if (known) {
    static_cast<IClassFactory*>(factory)->Release();
    return CO_E_OBJISREG;
  }
  *cookie = ++registry.lastCookie;
  registry.entries.push_back({classId, static_cast<IClassFactory*>(factory), *cookie});
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  IClassFactory* factory = nullptr;
  {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    const auto found = std::find_if(registry.entries.begin(), registry.entries.end(),
                                    [&](const Registration& entry) { return entry.cookie == cookie; });
    // A second revoke of the same cookie ends here, so the table's reference is released only
    // once.
    if (found == registry.entries.end()) return E_INVALIDARG;
    factory = found->factory;
    registry.entries.erase(found);
  }
  // Released after the lock is gone: dropping the last reference may run a destructor that calls
  // into the table again.
  factory->Release();
  return S_OK;
}
