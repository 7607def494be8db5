/*
 * Sleeps on and wakes a shared 32-bit word through the raw Linux futex system call.
 */
#include "sync/Futex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>

namespace platform::kernel {

namespace {

std::uint32_t* FutexWord(std::atomic<std::uint32_t>& word) {
  return reinterpret_cast<std::uint32_t*>(&word);
}

}  // namespace

// Omits the private flag, so sleepers and wakers may be in different processes.
void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t seen,
               std::chrono::nanoseconds limit) {
  timespec timeout{};
  const bool limited = limit != std::chrono::nanoseconds::max();
  if (limited) {
    // The time-out is relative: 2'500'000'000 ns becomes 2 s and 500'000'000 ns.
    timeout.tv_sec = static_cast<time_t>(limit.count() / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(limit.count() % 1'000'000'000);
  }
  ::syscall(SYS_futex, FutexWord(word), FUTEX_WAIT, seen, limited ? &timeout : nullptr, nullptr, 0);
}

void FutexWakeAll(std::atomic<std::uint32_t>& word) {
  ::syscall(SYS_futex, FutexWord(word), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

}  // namespace platform::kernel
