// How many times as long the tests' host-time patience lasts in a build
// whose threads run many times slower than the check build's: the
// ThreadSanitizer build, where a round trip between threads or processes
// can outlast what the check build allows it.
#pragma once

namespace testsupport {

#if defined(__SANITIZE_THREAD__)
inline constexpr int kSlowBuildFactor = 10;
#else
inline constexpr int kSlowBuildFactor = 1;
#endif

}  // namespace testsupport
