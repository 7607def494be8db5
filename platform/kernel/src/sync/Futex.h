// Sleeping on a 32-bit word in memory that processes share, until another
// process wakes the word's sleepers.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace platform::kernel {

// Sleeps while `word` holds `seen`, at most `limit` of host time
// (nanoseconds::max(): no limit). Returns early at a wake-up or a signal; the
// caller looks again in every case.
void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t seen,
               std::chrono::nanoseconds limit);
// Wakes every sleeper of `word`.
void FutexWakeAll(std::atomic<std::uint32_t>& word);

}  // namespace platform::kernel
