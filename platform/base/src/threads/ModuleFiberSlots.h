// What FreeLibrary asks of the fiber-local slots when a module goes.
#pragma once

#include "platform/WinModule.h"

namespace platform {

// Frees (FlsFree) every slot that code of the module allocated and left
// allocated, so that no callback into the module runs once it is unmapped.
void FreeFiberSlotsOf(HMODULE module);

}  // namespace platform
