// A standard allocator over NAlloc, and the wide string type built on it, for
// the core runtime's C++ classes: their memory comes from the same heap as
// every other block of the toolkit.
#pragma once

// The allocator is a C++ template; a C program allocates with NAlloc and NFree.
#ifdef __cplusplus

#include <cstddef>
#include <cstdint>
#include <string>

#include "NMemory.h"

namespace nbase {

// Throws the exception class that belongs to a failed allocation's code.
[[noreturn]] void ThrowAllocationFailure(NResult code);

template <typename T>
class NAllocator {
 public:
  using value_type = T;

  NAllocator() noexcept = default;
  template <typename U>
  NAllocator(const NAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    void* block = nullptr;
    if (count > UINT32_MAX / sizeof(T)) ThrowAllocationFailure(-4);
    const NResult result = NAlloc(static_cast<NSizeType>(count * sizeof(T)), &block);
    if (NFailed(result)) ThrowAllocationFailure(result);
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t) noexcept { NFree(block); }

  template <typename U>
  bool operator==(const NAllocator<U>&) const noexcept {
    return true;
  }
};

using NWString = std::basic_string<NWChar, std::char_traits<NWChar>, NAllocator<NWChar>>;

// Base of classes whose instances come from NAlloc and go back with NFree.
// Deliberately not a replacement of the global operator new, which would
// capture every allocation of the host process.
class NAllocated {
 public:
  static void* operator new(std::size_t size) { return NAllocator<std::byte>().allocate(size); }
  static void operator delete(void* block) noexcept { NFree(block); }

 protected:
  NAllocated() = default;
  ~NAllocated() = default;
};

}  // namespace nbase

#endif  // __cplusplus
