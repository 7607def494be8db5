// Runs out of memory on purpose: while a ScopedFailingHeap lives, every
// allocation through the global operator new on its thread throws
// std::bad_alloc. A test program that uses it compiles in InstrumentedHeap.cpp,
// which replaces the global operators new and delete (on malloc and free).
#pragma once

namespace testsupport {

class ScopedFailingHeap {
 public:
  ScopedFailingHeap();
  ~ScopedFailingHeap();
  ScopedFailingHeap(const ScopedFailingHeap&) = delete;
  ScopedFailingHeap& operator=(const ScopedFailingHeap&) = delete;
};

}  // namespace testsupport
