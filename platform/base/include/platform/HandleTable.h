// The process-wide table of kernel objects, shared by every layer of the
// platform substitute: a process has exactly one, and CloseHandle closes the
// handles of every layer.
//
// A HANDLE is a small number, a multiple of 4 below 2^32 as on Windows, so
// that it survives the 32-bit handle fields of records that cross processes.
// Values are handed out in rising order and reused only after the counter
// wraps, so a stale handle rarely names a newer object. Operations hold the
// object through a shared pointer, so a handle closed on another thread
// never leaves them with freed memory.
#pragma once

#include <memory>

#include "platform/WinError.h"
#include "platform/WinTypes.h"

namespace platform {

// The base of every object that a HANDLE stands for.
class WINBASEAPI KernelObject {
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
WINBASEAPI HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);

// The object of a live handle; NULL with ERROR_INVALID_HANDLE otherwise.
WINBASEAPI std::shared_ptr<KernelObject> FindHandle(HANDLE handle);

// The object of a live handle when it is a T; NULL with ERROR_INVALID_HANDLE
// otherwise.
template <typename T>
std::shared_ptr<T> FindHandleOf(HANDLE handle) {
  std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(FindHandle(handle));
  if (object == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace platform
