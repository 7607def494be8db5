// A module for the library-loading tests.
#include "platform/WinModule.h"

extern "C" __attribute__((visibility("default"))) int PlatformTestModuleAnswer() { return 42; }

// The module's own handle, found the way a module names itself.
extern "C" __attribute__((visibility("default"))) HMODULE PlatformTestModuleSelf() {
  return platform::ModuleFromAddress(reinterpret_cast<const void*>(&PlatformTestModuleSelf));
}
