#include "FailingHeap.h"

#include <cstdlib>
#include <new>

namespace {

thread_local int failingScopes = 0;

void* Allocate(std::size_t size) {
  if (failingScopes != 0) throw std::bad_alloc();
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

namespace testsupport {

ScopedFailingHeap::ScopedFailingHeap() { ++failingScopes; }
ScopedFailingHeap::~ScopedFailingHeap() { --failingScopes; }

}  // namespace testsupport

// Every form that allocates with malloc is replaced together with every form
// that may free such a block, so that the sanitizer sees matching pairs. The
// aligned forms stay the runtime's, with their own matching deletes.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
