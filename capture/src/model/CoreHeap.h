// The capture library's objects and arrays come from the core runtime's heap
// (NAlloc, NFree), as every block of the toolkit does. The core's exception
// classes stay inside the core library, so a failed allocation throws
// std::bad_alloc; the library answers it with a status or a null object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "NMemory.h"

namespace capture {

inline void* CoreAllocate(std::size_t bytes) {
  void* block = nullptr;
  if (bytes > UINT32_MAX || NFailed(NAlloc(static_cast<NSizeType>(bytes), &block))) {
    throw std::bad_alloc();
  }
  return block;
}

template <typename T>
class CoreAllocator {
 public:
  using value_type = T;

  CoreAllocator() noexcept = default;
  template <typename U>
  CoreAllocator(const CoreAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > UINT32_MAX / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(CoreAllocate(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t) noexcept { NFree(block); }

  template <typename U>
  bool operator==(const CoreAllocator<U>&) const noexcept {
    return true;
  }
};

// Base of the classes whose instances live on the core's heap.
class CoreAllocated {
 public:
  static void* operator new(std::size_t bytes) { return CoreAllocate(bytes); }
  static void operator delete(void* block) noexcept { NFree(block); }

 protected:
  CoreAllocated() = default;
  ~CoreAllocated() = default;
};

}  // namespace capture
