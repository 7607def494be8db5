// CryptoAPI handles are integers; their shared owners hold them as pointer
// values, so that a shared_ptr with a releasing deleter owns them.
#pragma once

#include <memory>

#include "platform/WinTypes.h"

namespace zandrel::crypt_detail {

// Owns the handle: the last copy releases it, a null handle excepted. When
// the owner cannot be made, the handle is released before the exception
// leaves.
template <typename Release>
std::shared_ptr<void> OwnHandle(ULONG_PTR handle, Release release) {
  return std::shared_ptr<void>(reinterpret_cast<void*>(handle), [release](void* held) {
    if (held != nullptr) release(reinterpret_cast<ULONG_PTR>(held));
  });
}

inline ULONG_PTR HandleOf(const std::shared_ptr<void>& owner) noexcept {
  return reinterpret_cast<ULONG_PTR>(owner.get());
}

}  // namespace zandrel::crypt_detail
