// The calling thread's number as records show it.
#pragma once

#include <unistd.h>

#include <cstdint>

namespace logging {

// The host's thread id, which is what GetCurrentThreadId stands for here. The
// platform substitute has no GetCurrentThreadId yet; this is the one place to
// switch to it.
inline std::uint64_t CurrentThreadNumber() { return static_cast<std::uint64_t>(gettid()); }

}  // namespace logging
