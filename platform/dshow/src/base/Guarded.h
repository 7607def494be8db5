// Interface methods keep exceptions inside the layer: an allocation that
// throws becomes the method's failure result.
#pragma once

#include "platform/WinError.h"

namespace platform::dshow {

template <typename Body>
HRESULT WithoutExceptions(HRESULT failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

}  // namespace platform::dshow
