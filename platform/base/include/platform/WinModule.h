// Modules (shared objects) as Win32 sees them. A module's handle is its load
// address, as on Windows. Library loading goes through dlopen: a bare name is
// looked for in the program's folder, then in the folder set by
// SetDllDirectoryW, then by the system's search; a name without extension
// gets ".dll", and a name ending in ".dll" is also tried with ".so". Loading
// fails with ERROR_MOD_NOT_FOUND (126) for a missing file or dependency and
// ERROR_BAD_EXE_FORMAT (193) for a file that is no shared object of this
// processor; GetProcAddress fails with ERROR_PROC_NOT_FOUND (127) for a name
// the module itself does not export. The system libraries' names
// ("USER32.DLL") stand for the platform's layers (platform/SystemModules.h).
#pragma once

#include <string_view>

#include "platform/WinTypes.h"

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
// A generic function pointer that callers cast to the entry point's real
// type; void (*)() is the type such casts are allowed from without warnings.
using FARPROC = void (*)();

inline constexpr DWORD LOAD_WITH_ALTERED_SEARCH_PATH = 0x00000008;

// `file` must be null; of the flags only LOAD_WITH_ALTERED_SEARCH_PATH is
// accepted (dependencies are found by the loader either way).
WINBASEAPI HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags);
WINBASEAPI HMODULE LoadLibraryW(LPCWSTR fileName);
// The name in the ANSI code page (UTF-8); ill-formed text gives
// ERROR_MOD_NOT_FOUND, null ERROR_INVALID_PARAMETER.
WINBASEAPI HMODULE LoadLibraryA(LPCSTR fileName);
// Releases one load of a module; a module that LoadLibrary did not load gives
// ERROR_INVALID_HANDLE.
WINBASEAPI BOOL FreeLibrary(HMODULE module);
// Looks names up only; ordinals give ERROR_PROC_NOT_FOUND.
WINBASEAPI FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// Null names the program; otherwise a loaded module by its file name (with
// the same extension rules as loading), folders ignored.
WINBASEAPI HMODULE GetModuleHandleW(LPCWSTR moduleName);
// The module's file as a host path; null names the program (its file from
// /proc/self/exe, or the path set by platform::SetProgramPath). A name that
// does not fit is cut to size - 1 characters and terminated; the result is
// then `size`, with ERROR_INSUFFICIENT_BUFFER.
WINBASEAPI DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
// Null or empty restores the default search.
WINBASEAPI BOOL SetDllDirectoryW(LPCWSTR pathName);

namespace platform {

// The handle of the module that holds `address`: how a module names itself
// (Windows hands a DLL its handle; here it asks with one of its own
// functions). Null when no module holds the address.
WINBASEAPI HMODULE ModuleFromAddress(const void* address);

// Makes the program appear to be `path` (for example
// "C:\Windows\System32\winlogon.exe", for a test host that stands in for a
// Windows host process): GetModuleFileNameW(null) reports it and the library
// search takes its folder as the program's folder. Empty restores the real
// program.
WINBASEAPI void SetProgramPath(std::wstring_view path);

}  // namespace platform
