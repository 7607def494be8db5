/*
 * Maps handle values to shared kernel objects in one table for the process, guarded by a mutex.
 * Registering stores a reference, finding hands out another, and closing takes the entry out
 * before it calls the object's Close. An object found by one thread therefore stays alive while
 * another thread closes its handle.
 */
#include "platform/HandleTable.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/WinHandle.h"

namespace platform {

namespace {

class HandleTable {
 public:
  HANDLE Add(std::shared_ptr<KernelObject> object) {
    std::lock_guard lock(mutex_);
    // Skips the values still in use once the counter has wrapped; there are
    // fewer live handles than values, so the search ends.
    do {
      // Values run 4, 8, 12 up to 0xFFFFFFFC, then start at 4 again. Zero is never given out, so
      // nullptr can report failure, and a closed value is not reused until the counter comes
      // round.
      last_ = last_ >= kLastValue ? kStep : last_ + kStep;
    } while (objects_.contains(last_));
    objects_.emplace(last_, std::move(object));
    return reinterpret_cast<HANDLE>(last_);
  }

  std::shared_ptr<KernelObject> Find(HANDLE handle) const {
    std::lock_guard lock(mutex_);
    const auto entry = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
    return entry != objects_.end() ? entry->second : nullptr;
  }

  std::shared_ptr<KernelObject> Remove(HANDLE handle) {
    std::lock_guard lock(mutex_);
    const auto entry = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (entry == objects_.end()) return nullptr;
    // Moved out so that the last reference is dropped by the caller, after the mutex is released.
    std::shared_ptr<KernelObject> object = std::move(entry->second);
    objects_.erase(entry);
    return object;
  }

 private:
  static constexpr std::uintptr_t kStep = 4;
  static constexpr std::uintptr_t kLastValue = 0xFFFFFFFC;

  mutable std::mutex mutex_;
  std::uintptr_t last_ = 0;
  std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects_;
};

// Never destroyed, so that handles closed by other static destructors at
// process exit still find it.
HandleTable& Table() {
  static HandleTable* const table = new HandleTable;
  return *table;
}

}  // namespace

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) {
  try {
    return Table().Add(std::move(object));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> object = Table().Find(handle);
  if (object == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace platform

BOOL CloseHandle(HANDLE handle) {
  const std::shared_ptr<platform::KernelObject> object = platform::Table().Remove(handle);
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Runs without the table's lock, so Close may itself use handles. A second CloseHandle on the
  // same value no longer finds the entry and fails.
  return object->Close() ? TRUE : FALSE;
}
