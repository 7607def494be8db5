/*
 * Builds fixed local memory on malloc and free, so a block from LocalAlloc goes back through
 * LocalFree; with the test seams compiled in, an armed failure can take the place of one
 * allocation.
 */
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/WinError.h"
#include "platform/WinMemory.h"

namespace {

#if defined(GLIMRA_TEST_SEAMS)
std::atomic<bool> failNextAllocation = false;
#endif

bool AllocationFailsForTest() {
#if defined(GLIMRA_TEST_SEAMS)
  // Reading the flag also disarms it; a call refused for its flags never gets here and leaves it
  // armed.
  return failNextAllocation.exchange(false);
#else
  return false;
#endif
}

}  // namespace

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  if ((flags & ~LMEM_ZEROINIT) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // malloc(0) may give NULL; LocalAlloc gives a block that can be freed.
  void* memory = AllocationFailsForTest() ? nullptr : std::malloc(bytes != 0 ? bytes : 1);
  if (memory == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if ((flags & LMEM_ZEROINIT) != 0) std::memset(memory, 0, bytes);
  return memory;
}

HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}

#if defined(GLIMRA_TEST_SEAMS)
void NTestFailNextLocalAlloc() { failNextAllocation = true; }
#endif
