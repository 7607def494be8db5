// The test programs' own global allocation functions, behind two
// instruments: a heap that fails on purpose (FailingHeap.h) and a watch for
// secrets left in released memory (SecretWatch.h).
#include <malloc.h>
#include <string.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "FailingHeap.h"
#include "SecretWatch.h"

namespace {

thread_local int failingScopes = 0;

std::atomic<const wchar_t*> secretText{nullptr};
std::atomic<std::size_t> secretBytes{0};
std::atomic<std::size_t> releasedCopies{0};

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

void Release(void* block) noexcept {
  const wchar_t* secret = secretText.load();
  if (block != nullptr && secret != nullptr &&
      memmem(block, malloc_usable_size(block), secret, secretBytes.load()) != nullptr) {
    ++releasedCopies;
  }
  std::free(block);
}

}  // namespace

namespace testsupport {

ScopedFailingHeap::ScopedFailingHeap() { ++failingScopes; }
ScopedFailingHeap::~ScopedFailingHeap() { --failingScopes; }

ScopedSecretWatch::ScopedSecretWatch(std::wstring_view secret) {
  releasedCopies = 0;
  secretBytes = secret.size() * sizeof(wchar_t);
  secretText = secret.data();
}

ScopedSecretWatch::~ScopedSecretWatch() { secretText = nullptr; }

std::size_t ScopedSecretWatch::ReleasedCopies() const { return releasedCopies; }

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
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
