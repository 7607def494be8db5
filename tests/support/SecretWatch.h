// Watches released memory for secrets: while a ScopedSecretWatch lives,
// every block handed back to the global operator delete is searched for each
// secret's wide characters in a row before it is freed. A test program that
// uses it compiles in InstrumentedHeap.cpp, which replaces the global allocation
// functions.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace testsupport {

class ScopedSecretWatch {
 public:
  static constexpr std::size_t kMaxSecrets = 4;

  // The secrets must outlive the watch and be longer than a string keeps
  // inside its own object, so that their copies live on the heap.
  explicit ScopedSecretWatch(std::initializer_list<std::wstring_view> secrets);
  ~ScopedSecretWatch();
  ScopedSecretWatch(const ScopedSecretWatch&) = delete;
  ScopedSecretWatch& operator=(const ScopedSecretWatch&) = delete;

  // The blocks released since the watch began that still held a secret.
  std::size_t ReleasedCopies() const;
};

}  // namespace testsupport
