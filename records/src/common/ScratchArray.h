// A temporary array from the core allocator, freed when it goes out of
// scope. Operations that rearrange a record allocate their scratch space
// first, so that a failed allocation leaves the record as it was.
#pragma once

#include <cstdint>
#include <type_traits>

#include "nbase/NCheck.h"
#include "NMemory.h"

namespace nrec {

template <typename T>
class ScratchArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  ScratchArray() = default;
  ScratchArray(const ScratchArray&) = delete;
  ScratchArray& operator=(const ScratchArray&) = delete;
  ~ScratchArray() { NFree(items_); }

  // Room for count elements, uninitialised; call once.
  NResult Allocate(std::uint64_t count) {
    if (count > UINT32_MAX / sizeof(T)) return nbase::Fail(N_E_OUT_OF_MEMORY);
    void* block = nullptr;
    N_CHECK(NAlloc(static_cast<NSizeType>(count * sizeof(T)), &block));
    items_ = static_cast<T*>(block);
    return N_OK;
  }

  T* Data() { return items_; }
  T& operator[](std::uint64_t index) { return items_[index]; }

 private:
  T* items_ = nullptr;
};

}  // namespace nrec
