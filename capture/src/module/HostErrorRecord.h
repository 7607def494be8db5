// The module compiles in a private copy of the core runtime (CMakeLists.txt),
// so the error record its code leaves is its own, not the one that the
// device manager's caller reads. What Initialize leaves there is handed on
// to the core runtime that the device manager runs on, where a failure that
// does not fail the manager stays its last message.
#pragma once

#include "ModuleInterface.h"

namespace capture::module {

// Copies the calling thread's record, its inner records with it, into the
// record of the core runtime that the library of createDevice (the device
// manager) is linked with; nothing when the thread has no record, or when
// that core runtime is the module's own (the module's code linked into a
// program beside a shared core).
void HandRecordToHost(DeviceCreateProc createDevice);

}  // namespace capture::module
