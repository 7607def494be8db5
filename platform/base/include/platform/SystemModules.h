// The system libraries the calling code loads by name ("USER32.DLL") are
// layers of this platform. Each layer names itself here when it is loaded,
// with the entry points callers look up at run time, so that LoadLibraryW,
// GetModuleHandleW and GetProcAddress find the layer under its system name
// (the layers' functions have C++ linkage, so their plain names are not
// symbols a dynamic look-up could find).
#pragma once

#include <span>
#include <string_view>

#include "platform/WinModule.h"
#include "platform/WinTypes.h"

namespace platform {

struct SystemExport {
  const char* name;
  FARPROC address;
};

// Makes `name` (matched without regard to case) stand for `layer`, with
// the exports GetProcAddress gives for it; the table must outlive the
// registration. A second registration of a name replaces the first.
WINBASEAPI void RegisterSystemModule(std::string_view name, HMODULE layer,
                                     std::span<const SystemExport> exports);
// Removes every name of the layer; its unload calls it.
WINBASEAPI void UnregisterSystemModules(HMODULE layer);

// Registers a layer for as long as the object lives: a layer keeps one as a
// static, so its system names exist exactly while it is loaded.
class SystemModuleName {
 public:
  SystemModuleName(std::string_view name, const void* anyAddressInLayer,
                   std::span<const SystemExport> exports)
      : layer_(ModuleFromAddress(anyAddressInLayer)) {
    RegisterSystemModule(name, layer_, exports);
  }
  ~SystemModuleName() { UnregisterSystemModules(layer_); }
  SystemModuleName(const SystemModuleName&) = delete;
  SystemModuleName& operator=(const SystemModuleName&) = delete;

 private:
  HMODULE layer_;
};

}  // namespace platform
