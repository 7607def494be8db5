// A Win32-style BOOL function that fails leaves the reason for GetLastError
// and returns FALSE; the platform layers share this one way of saying so.
#pragma once

#include "platform/WinError.h"

namespace platform {

inline BOOL FailCall(DWORD error) noexcept {
  SetLastError(error);
  return FALSE;
}

}  // namespace platform
