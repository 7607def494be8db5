// The test programs' own global allocation functions, behind two
// instruments: a heap that fails on purpose (FailingHeap.h) and a watch for
// secrets left in released memory (SecretWatch.h).
#include <malloc.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "support/FailingHeap.h"
#include "support/SecretWatch.h"

namespace {

thread_local int failingScopes = 0;

// Set before `watchedSecrets` is raised and read only while it is non-zero.
std::array<std::wstring_view, testsupport::ScopedSecretWatch::kMaxSecrets> secrets;
std::atomic<std::size_t> watchedSecrets{0};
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

bool HoldsASecret(const void* block) noexcept {
  const std::size_t size = malloc_usable_size(const_cast<void*>(block));
  for (std::size_t i = 0; i < watchedSecrets; ++i) {
    if (memmem(block, size, secrets[i].data(), secrets[i].size() * sizeof(wchar_t)) != nullptr) {
      return true;
    }
  }
  return false;
}

void Release(void* block) noexcept {
  if (block != nullptr && watchedSecrets != 0 && HoldsASecret(block)) ++releasedCopies;
  std::free(block);
}

}  // namespace

namespace testsupport {

ScopedFailingHeap::ScopedFailingHeap() { ++failingScopes; }
ScopedFailingHeap::~ScopedFailingHeap() { --failingScopes; }

ScopedSecretWatch::ScopedSecretWatch(std::initializer_list<std::wstring_view> watched) {
  if (watched.size() > kMaxSecrets) throw std::length_error("too many secrets to watch");
  releasedCopies = 0;
  std::copy(watched.begin(), watched.end(), secrets.begin());
  watchedSecrets = watched.size();
}

ScopedSecretWatch::~ScopedSecretWatch() { watchedSecrets = 0; }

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
