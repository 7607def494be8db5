/*
 * Backs LocalAlloc and LocalFree with the C heap: the handle is the malloc or calloc pointer
 * itself, so it must be released through LocalFree.
 */
#include <cstdlib>

#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinMemory.h"

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  // LMEM_ZEROINIT is masked out first, leaving it as the one option accepted besides a fixed
  // block.
  if ((flags & ~LMEM_ZEROINIT) != LMEM_FIXED) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // malloc may answer a request of 0 bytes with null, which here means
  // failure.
  const SIZE_T size = bytes != 0 ? bytes : 1;
  void* block = nullptr;
  if (!platform::FaultSeamHit(platform::FaultSeam::kLocalAlloc)) {
    block = (flags & LMEM_ZEROINIT) != 0 ? std::calloc(1, size) : std::malloc(size);
  }
  if (block == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

HLOCAL LocalFree(HLOCAL block) {
  std::free(block);
  return nullptr;
}
