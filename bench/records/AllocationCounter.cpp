#include "records/AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace {

std::atomic<std::uint64_t> allocations{0};
// Every block the wrappers hand out is counted here until it is freed, so
// all the functions that make or free a block are wrapped: a block made
// behind the count would be taken off it when freed.
std::atomic<std::uint64_t> held{0};
std::atomic<std::uint64_t> peak{0};

void Hold(std::uint64_t bytes) {
  const std::uint64_t now = held.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  std::uint64_t most = peak.load(std::memory_order_relaxed);
  while (now > most && !peak.compare_exchange_weak(most, now, std::memory_order_relaxed)) {
  }
}

void Release(std::uint64_t bytes) { held.fetch_sub(bytes, std::memory_order_relaxed); }

// Counts a block just made; null (a failure) counts nothing.
void* Made(void* block) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (block != nullptr) Hold(malloc_usable_size(block));
  return block;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept { return Made(__libc_malloc(size)); }

void* calloc(std::size_t count, std::size_t size) noexcept { return Made(__libc_calloc(count, size)); }

void* realloc(void* block, std::size_t size) noexcept {
  const std::size_t before = malloc_usable_size(block);
  void* moved = __libc_realloc(block, size);
  // A failed realloc keeps the block; realloc(block, 0) frees it.
  if (moved == nullptr && size != 0) return Made(nullptr);
  Release(before);
  return Made(moved);
}

void free(void* block) noexcept {
  Release(malloc_usable_size(block));
  __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  return Made(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  return Made(__libc_memalign(alignment, size));
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
  if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* made = Made(__libc_memalign(alignment, size));
  if (made == nullptr) return ENOMEM;
  *block = made;
  return 0;
}

void* valloc(std::size_t size) noexcept { return Made(__libc_valloc(size)); }

void* pvalloc(std::size_t size) noexcept { return Made(__libc_pvalloc(size)); }

}  // extern "C"

namespace bench {

std::uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }

std::uint64_t HeldBytes() { return held.load(std::memory_order_relaxed); }

std::uint64_t PeakHeldBytes() { return peak.load(std::memory_order_relaxed); }

void RestartPeak() { peak.store(HeldBytes(), std::memory_order_relaxed); }

}  // namespace bench
