/*
 * Loads a DLL and looks up its functions, and frees the module through the handle's deleter. An
 * address from any of the lookups must not be called once the library has been unloaded.
 */
#include "unmanaged/system/WinLibrary.h"

#include "platform/WinError.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

namespace {

// A failing FreeLibrary leaves nothing to be done.
void FreeModule(HMODULE module) {
  if (module != nullptr) FreeLibrary(module);
}

}  // namespace

WinLibrary::WinLibrary(HMODULE module) : module_(module, FreeModule) {}

WinLibrary WinLibrary::Create(const std::wstring& fileName) {
  // For a name without a folder, Windows follows its DLL search order, which SetDllDirectoryW
  // changes.
  const HMODULE module = LoadLibraryW(fileName.c_str());
  if (module == nullptr) {
    ZANDREL_THROW_WINAPI(sites::kWinLibraryCreate, GetLastError(), sites::kLoadLibrary);
  }
  return WinLibrary(module);
}

FARPROC WinLibrary::GetProc(const char* name) const { return GetProc(name, true); }

// With required false, a missing function comes back as null, and the caller must test for it
// before calling.
FARPROC WinLibrary::GetProc(const char* name, bool required) const {
  const FARPROC address = GetProcAddress(module_.get(), name);
  if (address == nullptr && required) {
    ZANDREL_THROW_WINAPI(sites::kWinLibraryGetProc, GetLastError(), sites::kGetProcAddress);
  }
  return address;
}

FARPROC WinLibrary::GetProcNoThrow(const char* name) const {
  return GetProcAddress(module_.get(), name);
}

}  // namespace zandrel
