// The process-wide table of kernel objects. A HANDLE is the address of the
// object it stands for, valid from its registration until CloseHandle.
// Operations hold the object through a shared pointer, so a handle closed on
// another thread never leaves them with freed memory.
#pragma once

#include <memory>

#include "platform/WinError.h"
#include "platform/WinTypes.h"

namespace platform {

// The base of every object that a HANDLE stands for.
class KernelObject {
 public:
  KernelObject() = default;
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;
  virtual ~KernelObject() = default;

  // Releases the system resource when the handle is closed. Returns false,
  // with the thread's last error set, when the system refuses.
  virtual bool Close() = 0;
};

// Enters an object into the table and returns its handle; NULL with
// ERROR_NOT_ENOUGH_MEMORY when the table cannot grow.
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);

// The object of a live handle; NULL with ERROR_INVALID_HANDLE otherwise.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);

// The object of a live handle when it is a T; NULL with ERROR_INVALID_HANDLE
// otherwise.
template <typename T>
std::shared_ptr<T> FindHandleOf(HANDLE handle) {
  std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(FindHandle(handle));
  if (object == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace platform
