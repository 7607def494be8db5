// The standard error handle, whose writes go to the diagnostic sink.
#pragma once

#include "platform/WinTypes.h"

namespace platform {

bool IsStandardError(HANDLE handle);
// WriteFile on the standard error handle.
BOOL WriteToStandardError(const char* bytes, DWORD count, LPDWORD written);

}  // namespace platform
