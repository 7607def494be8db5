// Runs the body of an exported function: nothing is thrown across the
// interface, and the only thing the bodies can throw is a lack of memory.
#pragma once

#include <new>

#include "platform/WinError.h"

namespace platform::gdi {

template <typename Result, typename Body>
Result Guarded(Result failure, Body body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return failure;
  }
}

}  // namespace platform::gdi
