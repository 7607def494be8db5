// Working storage of one call: arrays from the core allocator, sized once
// before the loops that use them and freed on every return path.
#pragma once

#include <cstdint>
#include <memory>

#include "nbase/NCheck.h"
#include "NMemory.h"

namespace nfeatures {

struct FreeScratch {
  void operator()(void* block) const { NFree(block); }
};
template <typename T>
using Scratch = std::unique_ptr<T[], FreeScratch>;

// count elements, zero-filled when zeroed is set. Blocks are 32-bit sized:
// anything larger is out of memory.
template <typename T>
NResult AllocateScratch(NULong count, Scratch<T>& array, bool zeroed = false) {
  if (count > UINT32_MAX / sizeof(T)) return nbase::Fail(N_E_OUT_OF_MEMORY);
  const auto size = static_cast<NSizeType>(count * sizeof(T));
  void* block = nullptr;
  N_CHECK(zeroed ? NCAlloc(size, &block) : NAlloc(size, &block));
  array.reset(static_cast<T*>(block));
  return N_OK;
}

}  // namespace nfeatures
