#include "platform/WinTime.h"

#include <ctime>

#include "files/FileTimes.h"
#include "platform/Clock.h"
#include "platform/ThreadStop.h"
#include "platform/WinError.h"

namespace {

using std::chrono::nanoseconds;

constexpr std::int64_t kCounterFrequency = 10'000'000;
constexpr std::int64_t kNanosecondsPerCount = 1'000'000'000 / kCounterFrequency;

// The performance counter starts near 0 when the platform is loaded, so that
// the usual count × 1,000,000 / frequency of its callers stays within 64 bits
// for 21 days of process life (counted from boot, it could overflow on any
// machine up for longer).
const nanoseconds kCounterOrigin = platform::ReadClock().monotonic;

// Breaks wall time down with gmtime_r or localtime_r. Seconds are rounded
// down also before 1970, so that milliseconds are never negative.
template <typename BreakDown>
void FillSystemTime(SYSTEMTIME* out, BreakDown breakDown) {
  if (out == nullptr) return;
  const auto milliseconds =
      std::chrono::floor<std::chrono::milliseconds>(platform::ReadClock().sinceUnixEpoch);
  const auto seconds = std::chrono::floor<std::chrono::seconds>(milliseconds);
  const std::time_t whole = static_cast<std::time_t>(seconds.count());
  std::tm fields{};
  breakDown(&whole, &fields);
  out->wYear = static_cast<WORD>(fields.tm_year + 1900);
  out->wMonth = static_cast<WORD>(fields.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(fields.tm_wday);
  out->wDay = static_cast<WORD>(fields.tm_mday);
  out->wHour = static_cast<WORD>(fields.tm_hour);
  out->wMinute = static_cast<WORD>(fields.tm_min);
  out->wSecond = static_cast<WORD>(fields.tm_sec);
  out->wMilliseconds = static_cast<WORD>((milliseconds - seconds).count());
}

}  // namespace

DWORD GetTickCount() { return static_cast<DWORD>(platform::ReadClock().tickCount); }

ULONGLONG GetTickCount64() { return platform::ReadClock().tickCount; }

void Sleep(DWORD milliseconds) {
  // A terminated thread's sleeps end at once, so that it winds up by itself.
  if (platform::IsCurrentThreadStopped()) return;
  if (milliseconds == INFINITE) {
    // Lets no platform time pass, whatever the clock's mode.
    platform::AwaitCurrentThreadStop(nanoseconds::max());
    return;
  }
  const nanoseconds duration = std::chrono::milliseconds(milliseconds);
  const nanoseconds hostTime = platform::HostTimeFor(duration);
  if (hostTime == nanoseconds::zero()) {
    // Virtual time (or Sleep(0)): the clock moves, the host thread only yields.
    platform::PassTime(duration);
    return;
  }
  platform::AwaitCurrentThreadStop(hostTime);
}

void GetSystemTime(LPSYSTEMTIME systemTime) { FillSystemTime(systemTime, gmtime_r); }

void GetLocalTime(LPSYSTEMTIME localTime) { FillSystemTime(localTime, localtime_r); }

void GetSystemTimeAsFileTime(LPFILETIME fileTime) {
  if (fileTime == nullptr) return;
  const std::int64_t nanoseconds = platform::ReadClock().sinceUnixEpoch.count();
  *fileTime = platform::FileTimeFromUnix(nanoseconds / 1'000'000'000, nanoseconds % 1'000'000'000);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (count == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  count->QuadPart = (platform::ReadClock().monotonic - kCounterOrigin).count() / kNanosecondsPerCount;
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (frequency == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  frequency->QuadPart = kCounterFrequency;
  return TRUE;
}
