/*
 * Wraps the C heap and the C block functions in calls that report through result codes. The
 * allocating calls ask the fault seam first and treat a hit like an exhausted heap, so both end in
 * the same N_E_OUT_OF_MEMORY failure. The block operations accept null blocks when the length is
 * zero, because they return before checking them.
 */
#include <cstdlib>
#include <cstring>

#include "NCheck.h"
#include "NMemory.h"
#include "platform/FaultSeams.h"

namespace {

// malloc(0) may return NULL; a zero-size block is still a block.
std::size_t AtLeastOne(NSizeType size) { return size == 0 ? 1 : size; }

// Every allocation of the core runtime passes this seam, so that a test can
// fail any one of them.
bool AllocationFails() { return platform::FaultSeamHit(platform::FaultSeam::kCoreAllocation); }

// Stores the pointer on failure too, so the caller's variable then holds null instead of a stale
// address.
NResult StoreNewBlock(void* block, void** ppBlock) {
  *ppBlock = block;
  return block != nullptr ? N_OK : nbase::Fail(N_E_OUT_OF_MEMORY);
}

}  // namespace

NResult NAlloc(NSizeType size, void** ppBlock) {
  N_CHECK_NOT_NULL(ppBlock);
  return StoreNewBlock(AllocationFails() ? nullptr : std::malloc(AtLeastOne(size)), ppBlock);
}

NResult NCAlloc(NSizeType size, void** ppBlock) {
  N_CHECK_NOT_NULL(ppBlock);
  return StoreNewBlock(AllocationFails() ? nullptr : std::calloc(AtLeastOne(size), 1), ppBlock);
}

NResult NReAlloc(void** ppBlock, NSizeType size) {
  N_CHECK_NOT_NULL(ppBlock);
  // Size zero releases the block and succeeds, whereas NAlloc returns a real block for size zero.
  if (size == 0) {
    std::free(*ppBlock);
    *ppBlock = nullptr;
    return N_OK;
  }
  // Kept in a local because a failed realloc leaves the old block allocated, and *ppBlock must
  // still lead to it.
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
  // Only the low byte counts: 0x1FF and -1 both fill with 0xFF.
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
  // memcmp promises only a sign, so the result is reduced to exactly -1, 0 or 1.
  const int difference = std::memcmp(pBlock1, pBlock2, length);
  *pResult = difference < 0 ? -1 : difference > 0 ? 1 : 0;
  return N_OK;
}
