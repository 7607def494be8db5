// A lock word that is acquired by spinning. It needs no construction at run
// time, so the process-wide locks of the logging core work during static
// initialisation and destruction, whatever the order of the translation units.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/WinTime.h"

namespace logging {

class SpinMutex {
 public:
  // A yielding lock sleeps for a millisecond between attempts; the other one
  // spins without pause.
  explicit constexpr SpinMutex(bool yields) : yields_(yields) {}
  SpinMutex(const SpinMutex&) = delete;
  SpinMutex& operator=(const SpinMutex&) = delete;

  void lock() {
    while (word_.exchange(1, std::memory_order_acquire) != 0) {
      if (yields_) Sleep(1);
    }
  }
  void unlock() { word_.store(0, std::memory_order_release); }

 private:
  std::atomic<std::int32_t> word_{0};
  const bool yields_;
};

}  // namespace logging
