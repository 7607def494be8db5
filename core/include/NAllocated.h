// Allocation operators for the library's own classes: instances come from
// NAlloc and go back with NFree, so that a class object and a plain block
// share one heap. Deliberately not a replacement of the global operator new,
// which would capture every allocation of the host process.
#pragma once

#include <cstddef>
#include <new>

#include "NMemory.h"

namespace nbase {

class NAllocated {
 public:
  static void* operator new(std::size_t size) {
    void* block = nullptr;
    if (size > UINT32_MAX || NFailed(NAlloc(static_cast<NSizeType>(size), &block))) {
      throw std::bad_alloc();
    }
    return block;
  }
  static void operator delete(void* block) noexcept { NFree(block); }

 protected:
  NAllocated() = default;
  ~NAllocated() = default;
};

}  // namespace nbase
