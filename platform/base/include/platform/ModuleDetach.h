// What a module runs when FreeLibrary releases its last load, before the
// module is unmapped: the counterpart of a Windows DLL's process detach,
// which runs inside FreeLibrary while the process and its other modules are
// whole. A module uses it to end what still runs its code; without it, a
// module with live thread storage is not unmapped by the host's loader, and
// its static destructors would run only at process exit. After it,
// FreeLibrary frees the fiber-local slots the module left allocated
// (WinFiberStorage.h).
#pragma once

#include "platform/WinModule.h"

namespace platform {

// Set by the module itself; null removes it. It runs once, and not at all
// for a module that is never freed.
WINBASEAPI void SetModuleDetachHandler(HMODULE module, void (*detach)());

}  // namespace platform
