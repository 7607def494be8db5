// A loaded library (DLL) and the look-up of its entry points. Copies share
// the module, which is freed when the last copy goes away; a
// default-constructed WinLibrary holds none and can be given one later by
// assignment, so that a static one can exist from load time.
#pragma once

#include <memory>
#include <string>

#include "platform/WinModule.h"

namespace zandrel {

class WinLibrary {
 public:
  WinLibrary() = default;

  // LoadLibraryW with the name as given, found by the system's search; a
  // failure throws WinAPIException "LoadLibrary".
  static WinLibrary Create(const std::wstring& fileName);

  // The entry point by name; a missing one throws WinAPIException
  // "GetProcAddress" (ERROR_PROC_NOT_FOUND for a name the module does not
  // export).
  FARPROC GetProc(const char* name) const;
  // As GetProc when required; otherwise a missing entry point is null,
  // neither thrown nor logged.
  FARPROC GetProc(const char* name, bool required) const;
  // The entry point, or null.
  FARPROC GetProcNoThrow(const char* name) const;

 private:
  explicit WinLibrary(HMODULE module);

  std::shared_ptr<HINSTANCE__> module_;
};

}  // namespace zandrel
