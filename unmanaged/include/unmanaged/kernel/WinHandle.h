// Shared ownership of a kernel handle: copies share it, and the last copy
// closes it. A close that fails is ignored.
#pragma once

#include <memory>

#include "platform/WinHandle.h"

namespace zandrel {

class WinHandle {
 public:
  // Holds no handle (null).
  WinHandle() = default;
  // Takes the handle over; a null handle leaves the owner empty.
  explicit WinHandle(HANDLE handle) { Reset(handle); }

  HANDLE Get() const { return handle_.get(); }
  bool IsEmpty() const { return handle_ == nullptr; }

 protected:
  // Holds `handle` instead; the old one is closed with its last copy.
  void Reset(HANDLE handle);

 private:
  std::shared_ptr<void> handle_;
};

}  // namespace zandrel
