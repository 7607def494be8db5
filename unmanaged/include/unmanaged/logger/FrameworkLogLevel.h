// The framework log level, which decides whether the framework writes its
// records at all: 0 off, 1 error, 2 debug, 3 trace.
#pragma once

#include <atomic>
#include <cstdint>

namespace zandrel {

// 2 until the logger set-up reads the configured level; any thread may
// throw, and so read it, while the set-up writes it.
extern std::atomic<std::int32_t> CurrentLogLevel;

inline bool FrameworkLoggingOn() noexcept {
  return CurrentLogLevel.load(std::memory_order_relaxed) >= 1;
}

}  // namespace zandrel
