// A module's set-up and detach, which the platform runs where a Windows
// loader runs a DLL's process attach and detach.
//
// A module is set up the first time by its static constructors, as it is
// mapped, and names its entry then. FreeLibrary releasing the module's last
// load runs its detach before the module is unmapped, while the process and
// its other modules are whole; a module uses it to end what still runs its
// code. A module that stays mapped after its detach (pinned because a
// thread it could not end may still run its code, or held by the host's
// loader) is not made anew when it is loaded again, so its constructors do
// not run again: that load runs its attach instead, and its next last free
// its detach again. After a detach, FreeLibrary frees the fiber-local slots
// the module left allocated (WinFiberStorage.h), unless the module is pinned
// by then.
#pragma once

#include "platform/WinModule.h"

namespace platform {

// Named by the module's statics once they have set it up; either step may
// be null.
WINBASEAPI void SetModuleEntry(HMODULE module, void (*attach)(), void (*detach)());
// Forgotten by the module's statics as they go, which they do as the module
// is unmapped: its steps go with its code.
WINBASEAPI void ClearModuleEntry(HMODULE module);

}  // namespace platform
