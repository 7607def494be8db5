// Win32 time functions, all read from the platform clock (platform/Clock.h).
#pragma once

#include "platform/WinTypes.h"

inline constexpr DWORD INFINITE = 0xFFFFFFFF;

// 100-nanosecond intervals since 1601-01-01 00:00:00 UTC, in two halves.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;
using PFILETIME = FILETIME*;

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

// Milliseconds of monotonic platform time; the 32-bit form wraps after 49.7 days.
WINBASEAPI DWORD GetTickCount();
WINBASEAPI ULONGLONG GetTickCount64();
// Sleep(0) gives up the rest of the time slice; Sleep(INFINITE) never returns.
WINBASEAPI void Sleep(DWORD milliseconds);

WINBASEAPI void GetSystemTime(LPSYSTEMTIME systemTime);
WINBASEAPI void GetLocalTime(LPSYSTEMTIME localTime);
WINBASEAPI void GetSystemTimeAsFileTime(LPFILETIME fileTime);

// The performance counter counts 100-nanosecond units (10 MHz).
WINBASEAPI BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
WINBASEAPI BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
