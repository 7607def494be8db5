// Blocks whose address plus an offset is a multiple of a power of two.
//
// An aligned block lies inside one larger heap block, the raw block. Right
// below the returned address, rounded down to a multiple of the pointer
// size, sit two pointer-sized words: the requested size, then the raw
// block's address nearest the data.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "platform/FaultSeams.h"

namespace {

constexpr std::uintptr_t kWord = sizeof(void*);
constexpr std::uintptr_t kHeaderSize = 2 * kWord;

struct BlockHeader {
  std::uintptr_t size;
  void* raw;
};
static_assert(sizeof(BlockHeader) == kHeaderSize);

BlockHeader* HeaderOf(void* block) {
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(block) & ~(kWord - 1);
  return reinterpret_cast<BlockHeader*>(base - kHeaderSize);
}

}  // namespace

NResult NAlignedOffsetAlloc(NSizeType size, NSizeType alignment, NSizeType offset, void** ppBlock) {
  N_CHECK_NOT_NULL(ppBlock);
  *ppBlock = nullptr;
  if ((alignment & (alignment - 1)) != 0) {
    return nbase::Fail(N_E_ARGUMENT, u"alignment must be power of 2");
  }
  if (offset > size) return nbase::Fail(N_E_ARGUMENT, u"offset is invalid", u"offset");

  const std::uint64_t effectiveAlignment = alignment < kWord ? kWord : alignment;
  const std::uint64_t pad = (0 - static_cast<std::uint64_t>(offset)) & (kWord - 1);
  const std::uint64_t rawSize = std::uint64_t{size} + pad + effectiveAlignment + kHeaderSize - 1;
  if (rawSize > UINT32_MAX) return nbase::Fail(N_E_OUT_OF_MEMORY);

  const bool fails = platform::FaultSeamHit(platform::FaultSeam::kCoreAllocation);
  void* raw = fails ? nullptr : std::malloc(rawSize);
  if (raw == nullptr) return nbase::Fail(N_E_OUT_OF_MEMORY);

  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(raw) + pad + offset + kHeaderSize;
  const std::uintptr_t aligned = (first + effectiveAlignment - 1) & ~(effectiveAlignment - 1);
  void* block = reinterpret_cast<void*>(aligned - offset);
  BlockHeader* header = HeaderOf(block);
  header->size = size;
  header->raw = raw;
  *ppBlock = block;
  return N_OK;
}

NResult NAlignedOffsetCAlloc(NSizeType size, NSizeType alignment, NSizeType offset,
                             void** ppBlock) {
  N_CHECK(NAlignedOffsetAlloc(size, alignment, offset, ppBlock));
  std::memset(*ppBlock, 0, size);
  return N_OK;
}

void NAlignedFree(void* pBlock) {
  if (pBlock != nullptr) std::free(HeaderOf(pBlock)->raw);
}

NResult NAlignedOffsetReAlloc(void** ppBlock, NSizeType size, NSizeType alignment,
                              NSizeType offset) {
  N_CHECK_NOT_NULL(ppBlock);
  void* old = *ppBlock;
  *ppBlock = nullptr;
  NResult result = N_OK;
  if (size != 0) {
    result = NAlignedOffsetAlloc(size, alignment, offset, ppBlock);
    if (NFailed(result)) {
      nbase::PassUp(result);
    } else if (old != nullptr) {
      const NSizeType oldSize = static_cast<NSizeType>(HeaderOf(old)->size);
      result = NCopy(*ppBlock, old, oldSize < size ? oldSize : size);
    }
  }
  NAlignedFree(old);
  return result;
}
