// The Win32-style functions never throw, as their callers expect of the
// system: a heap that runs out inside one ends the call the way Windows ends
// it, with ERROR_NOT_ENOUGH_MEMORY. Each function that may allocate is a
// function-try-block whose handler returns
// FailForShortMemory(<the function's failure value>).
#pragma once

#include "platform/WinError.h"

namespace platform {

template <typename Result>
Result FailForShortMemory(Result failure) noexcept {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return failure;
}

}  // namespace platform
