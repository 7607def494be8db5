// The platform clock: the one source of time behind every Win32 time
// function (ticks, performance counter, system and local time, Sleep).
//
// It runs in one of three modes:
// - real: time is the host's;
// - scaled: platform time runs `factor` times as fast as host time, so that a
//   threaded test of a long time-out takes a fraction of it;
// - virtual: time stands still until a test advances it or a Sleep passes,
//   so that a test can step through hours without waiting.
// Switching modes keeps the monotonic time continuous.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/WinTypes.h"

namespace platform {

enum class ClockMode { Real, Scaled, Virtual };

struct ClockReading {
  // Monotonic time, the base of tick counts and the performance counter.
  std::chrono::nanoseconds monotonic;
  // Wall-clock time since 1970-01-01 00:00:00 UTC.
  std::chrono::nanoseconds sinceUnixEpoch;
  // Milliseconds of monotonic time plus the tick offset, modulo 2^64.
  std::uint64_t tickCount;
};

WINBASEAPI void UseRealClock();
// factor > 0; a factor of 100 makes a Sleep(5000) take 50 ms of host time.
WINBASEAPI void UseScaledClock(double factor);
WINBASEAPI void UseVirtualClock();
WINBASEAPI ClockMode CurrentClockMode();

// Moves platform time forward (monotonic and wall alike), in any mode;
// `by` must not be negative.
WINBASEAPI void AdvanceClock(std::chrono::nanoseconds by);
// Sets the wall-clock time that the platform reports from now on; the
// monotonic time is not affected.
WINBASEAPI void SetWallClock(std::chrono::nanoseconds sinceUnixEpoch);
// Added to the millisecond tick count (GetTickCount, GetTickCount64), so that
// a test can place the 32-bit tick count just before its wrap.
WINBASEAPI void SetTickOffset(std::int64_t milliseconds);

WINBASEAPI ClockReading ReadClock();
// Lets `duration` of platform time pass for the calling thread: a host sleep
// in real and scaled mode, an advance of the clock in virtual mode.
WINBASEAPI void PassTime(std::chrono::nanoseconds duration);
// The host time in which `duration` of platform time passes: the same in
// real mode, divided by the factor in scaled mode, and zero in virtual mode,
// where platform time moves only when it is advanced. Waits with a time-out
// block for this long at most.
WINBASEAPI std::chrono::nanoseconds HostTimeFor(std::chrono::nanoseconds duration);

}  // namespace platform
