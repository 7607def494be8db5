// The interactive workstation. There is no desktop to lock here: a lock is
// counted, so that callers can see that it happened.
#pragma once

#include "platform/GdiApi.h"
#include "platform/WinTypes.h"

WINGDIAPI BOOL LockWorkStation();

namespace platform {

// How often the workstation was locked in this process.
WINGDIAPI unsigned WorkstationLockCount();

}  // namespace platform
