// The calling thread's number as records show it.
#pragma once

#include <unistd.h>

#include <cstdint>

namespace logging {

// The host's thread id, which is what GetCurrentThreadId stands for here. The
// platform substitute has no GetCurrentThreadId yet; this is the one place to
// switch to it. Asked once per thread: it is a system call.
inline std::uint64_t CurrentThreadNumber() {
  thread_local const std::uint64_t number = static_cast<std::uint64_t>(gettid());
  return number;
}

}  // namespace logging
