// A module for the library-loading tests.
#include "platform/WinFiberStorage.h"
#include "platform/WinModule.h"

extern "C" __attribute__((visibility("default"))) int PlatformTestModuleAnswer() { return 42; }

// The module's own handle, found the way a module names itself.
extern "C" __attribute__((visibility("default"))) HMODULE PlatformTestModuleSelf() {
  return platform::ModuleFromAddress(reinterpret_cast<const void*>(&PlatformTestModuleSelf));
}

// A per-thread object of the module: an int kept in a fiber-local slot whose
// callback is the module's own code, which tells `deleted` of each one it
// deletes.
namespace {

void (*reportDeleted)(int) = nullptr;

void DeleteKept(LPVOID kept) {
  const int value = *static_cast<int*>(kept);
  delete static_cast<int*>(kept);
  reportDeleted(value);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL PlatformTestModuleKeepForThread(
    void (*deleted)(int), int value) {
  static const DWORD slot = FlsAlloc(&DeleteKept);
  reportDeleted = deleted;
  return FlsSetValue(slot, new int(value));
}
