#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "platform/FaultSeams.h"

namespace {

// malloc(0) may return NULL; a zero-size block is still a block.
std::size_t AtLeastOne(NSizeType size) { return size == 0 ? 1 : size; }

// Every allocation of the core runtime passes this seam, so that a test can
// fail any one of them.
bool AllocationFails() { return platform::FaultSeamHit(platform::FaultSeam::kCoreAllocation); }

// New blocks from 32 MiB up are always mapped on their own by the C library
// (its mapping threshold never rises above that), so a hint on them touches
// no other block. Their fresh pages would otherwise be faulted in and zeroed
// 4 KiB at a time on first touch, and a decoder that walks a large image by
// columns misses the TLB on every row: on a 64 MiB image block the two cost
// more than the decode itself. Huge pages where the system allows them cut
// both by a factor of 512.
constexpr NSizeType kHugePageWorthy = NSizeType{32} << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

void AdviseHugePages(void* block, NSizeType size) {
  if (block == nullptr || size < kHugePageWorthy) return;
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (address + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = (address + size) & ~(kHugePage - 1);
  // A hint: where the system refuses it, the block is as good as before.
  (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

NResult StoreNewBlock(void* block, NSizeType size, void** ppBlock) {
  AdviseHugePages(block, size);
  *ppBlock = block;
  return block != nullptr ? N_OK : nbase::Fail(N_E_OUT_OF_MEMORY);
}

}  // namespace

NResult NAlloc(NSizeType size, void** ppBlock) {
  N_CHECK_NOT_NULL(ppBlock);
  return StoreNewBlock(AllocationFails() ? nullptr : std::malloc(AtLeastOne(size)), size, ppBlock);
}

NResult NCAlloc(NSizeType size, void** ppBlock) {
  N_CHECK_NOT_NULL(ppBlock);
  return StoreNewBlock(AllocationFails() ? nullptr : std::calloc(AtLeastOne(size), 1), size,
                       ppBlock);
}

NResult NReAlloc(void** ppBlock, NSizeType size) {
  N_CHECK_NOT_NULL(ppBlock);
  if (size == 0) {
    std::free(*ppBlock);
    *ppBlock = nullptr;
    return N_OK;
  }
  void* block = AllocationFails() ? nullptr : std::realloc(*ppBlock, size);
  if (block == nullptr) return nbase::Fail(N_E_OUT_OF_MEMORY);
  *ppBlock = block;
  return N_OK;
}

void NFree(void* pBlock) { std::free(pBlock); }

NResult NCopy(void* pDstBlock, const void* pSrcBlock, NSizeType length) {
  if (length == 0) return N_OK;
  N_CHECK_NOT_NULL(pDstBlock);
  N_CHECK_NOT_NULL(pSrcBlock);
  std::memcpy(pDstBlock, pSrcBlock, length);
  return N_OK;
}

NResult NMove(void* pDstBlock, const void* pSrcBlock, NSizeType length) {
  if (length == 0) return N_OK;
  N_CHECK_NOT_NULL(pDstBlock);
  N_CHECK_NOT_NULL(pSrcBlock);
  std::memmove(pDstBlock, pSrcBlock, length);
  return N_OK;
}

NResult NFill(void* pBlock, NInt value, NSizeType length) {
  if (length == 0) return N_OK;
  N_CHECK_NOT_NULL(pBlock);
  std::memset(pBlock, value & 0xFF, length);
  return N_OK;
}

NResult NFillByteRow(void* pBlock, NByte value, NSizeType count) {
  if (count == 0) return N_OK;
  N_CHECK_NOT_NULL(pBlock);
  std::memset(pBlock, value, count);
  return N_OK;
}

NResult NCompare(const void* pBlock1, const void* pBlock2, NSizeType length, NInt* pResult) {
  N_CHECK_NOT_NULL(pResult);
  if (length == 0) {
    *pResult = 0;
    return N_OK;
  }
  N_CHECK_NOT_NULL(pBlock1);
  N_CHECK_NOT_NULL(pBlock2);
  const int difference = std::memcmp(pBlock1, pBlock2, length);
  *pResult = difference < 0 ? -1 : difference > 0 ? 1 : 0;
  return N_OK;
}
