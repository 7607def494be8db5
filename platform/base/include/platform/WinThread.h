// Identity of the calling thread and process.
#pragma once

#include "platform/WinTypes.h"

// The host's thread and process ids, which are unique while they run, as
// their Win32 namesakes are.
WINBASEAPI DWORD GetCurrentThreadId();
WINBASEAPI DWORD GetCurrentProcessId();
