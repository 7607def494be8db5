// GetModuleHandleExW: a loaded module's handle by its name or by an address
// inside it, and the pin that keeps a module loaded until the process ends.
// A module pins itself when something it could not stop (a thread it gave
// up) may still run its code.
#pragma once

#include "platform/WinModule.h"

inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_PIN = 0x00000001;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x00000002;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x00000004;

// The module named as GetModuleHandleW names it, or with
// GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS the one holding the address that
// `moduleName` then is. With GET_MODULE_HANDLE_EX_FLAG_PIN the module stays
// loaded until the process ends: FreeLibrary neither runs its detach nor
// unmaps it, even when the pin comes from inside that detach. Only the
// forms that add no load are supported: PIN or UNCHANGED_REFCOUNT must be
// given (not both); otherwise, and for a null `module`, ERROR_INVALID_PARAMETER.
// A module that is not found gives ERROR_MOD_NOT_FOUND and a null `*module`.
WINBASEAPI BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleName, HMODULE* module);
