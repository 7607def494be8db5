// Watches released memory for a secret: while a ScopedSecretWatch lives,
// every block handed back to the global operator delete is searched for the
// secret's wide characters in a row before it is freed. A test program that
// uses it compiles in InstrumentedHeap.cpp, which replaces the global allocation
// functions.
#pragma once

#include <cstddef>
#include <string_view>

namespace testsupport {

class ScopedSecretWatch {
 public:
  // The secret must outlive the watch and be longer than a string keeps
  // inside its own object, so that its copies live on the heap.
  explicit ScopedSecretWatch(std::wstring_view secret);
  ~ScopedSecretWatch();
  ScopedSecretWatch(const ScopedSecretWatch&) = delete;
  ScopedSecretWatch& operator=(const ScopedSecretWatch&) = delete;

  // The blocks released since the watch began that still held the secret.
  std::size_t ReleasedCopies() const;
};

}  // namespace testsupport
