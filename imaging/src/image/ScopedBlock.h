// A memory block from NAlloc that is freed with NFree when it goes out of
// scope, for the temporary buffers of the image operations.
#pragma once

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "image/SizeArithmetic.h"

namespace nraster {

class ScopedBlock {
 public:
  ScopedBlock() = default;
  ScopedBlock(const ScopedBlock&) = delete;
  ScopedBlock& operator=(const ScopedBlock&) = delete;
  ~ScopedBlock() { NFree(block_); }

  // A block of size bytes, not cleared; -12 for a size beyond 32 bits.
  NResult Allocate(NULong size) {
    if (!FitsInBlock(size)) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
    N_CHECK(NAlloc(static_cast<NSizeType>(size), Out()));
    return N_OK;
  }

  // The place for a function that hands out a block to store it; the block
  // held so far is freed.
  void** Out() {
    NFree(block_);
    block_ = nullptr;
    return &block_;
  }

  NByte* get() const { return static_cast<NByte*>(block_); }

  // Hands the block over to the caller, who frees it with NFree.
  void* Release() {
    void* block = block_;
    block_ = nullptr;
    return block;
  }

 private:
  void* block_ = nullptr;
};

}  // namespace nraster
