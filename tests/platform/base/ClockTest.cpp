/*
 * Exercises the platform layer's replacement clock through the Windows time calls that read it.
 * The tests pick a mode (virtual, scaled or real), move time with Sleep or AdvanceClock, and
 * compare tick count, performance counter and wall time before and after. Mode, tick offset and
 * wall time are set through free functions and outlive the test that set them, so tests that need
 * exact values switch to the virtual clock first and the fixture restores the real one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/Clock.h"
#include "platform/WinTime.h"

namespace {

using namespace std::chrono_literals;

// 2021-03-04 05:06:07.089 UTC, a Thursday.
constexpr std::chrono::nanoseconds kFixedWallTime = 1614834367089ms;

class ClockTest : public testing::Test {
 protected:
  // Without this a later test in the same process would start on a virtual or scaled clock, or
  // with a tick count shifted close to its wrap.
  void TearDown() override {
    platform::UseRealClock();
    platform::SetTickOffset(0);
  }
};

TEST_F(ClockTest, VirtualTimeMovesOnlyWhenAdvancedOrSlept) {
  platform::UseVirtualClock();
  LARGE_INTEGER first{}, second{};
  ASSERT_TRUE(QueryPerformanceCounter(&first));
  ASSERT_TRUE(QueryPerformanceCounter(&second));
  EXPECT_EQ(second.QuadPart, first.QuadPart);

  const ULONGLONG start = GetTickCount64();
  Sleep(3'600'000);  // an hour, without waiting for it
  EXPECT_EQ(GetTickCount64() - start, 3'600'000u);
  platform::AdvanceClock(1500ms);
  EXPECT_EQ(GetTickCount64() - start, 3'601'500u);
  ASSERT_TRUE(QueryPerformanceCounter(&second));
  // At 10 MHz a millisecond is 10,000 counts, so the hour and the 1.5 seconds make 36,015,000,000.
  // Both the sleep and the advance must have moved this counter as well as the tick count.
  EXPECT_EQ(second.QuadPart - first.QuadPart, 3'601'500LL * 10'000);
}

TEST_F(ClockTest, PerformanceCounterRunsAtTenMegahertz) {
  LARGE_INTEGER frequency{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 10'000'000);
  LARGE_INTEGER count{};
  ASSERT_TRUE(QueryPerformanceCounter(&count));
  // Callers turn the count into microseconds as count × 1,000,000 / frequency.
  EXPECT_LT(static_cast<ULONGLONG>(count.QuadPart), UINT64_MAX / 1'000'000);
}

TEST_F(ClockTest, TickCountWrapsAt32Bits) {
  platform::UseVirtualClock();
  platform::SetTickOffset(0);
  const ULONGLONG now = GetTickCount64();
  // Places the tick count 99 short of the 32-bit maximum, at 4,294,967,196. The offset is zeroed
  // before `now` is read, since an older offset would be counted twice. Sleeping 200 then gives
  // 4,294,967,396, which is 100 once cut to 32 bits.
  platform::SetTickOffset(static_cast<std::int64_t>(0xFFFFFFFFull - 99 - now));
  const DWORD before = GetTickCount();
  const ULONGLONG before64 = GetTickCount64();
  EXPECT_EQ(before, 0xFFFFFFFFu - 99);

  Sleep(200);
  EXPECT_EQ(GetTickCount(), 100u);
  EXPECT_EQ(static_cast<DWORD>(GetTickCount() - before), 200u);  // unsigned difference survives the wrap
  EXPECT_EQ(GetTickCount64() - before64, 200u);
}

TEST_F(ClockTest, ScaledTimeRunsFasterThanHostTime) {
  platform::UseScaledClock(1000.0);
  const auto hostStart = std::chrono::steady_clock::now();
  const ULONGLONG start = GetTickCount64();
  Sleep(10'000);
  const auto hostElapsed = std::chrono::steady_clock::now() - hostStart;
  EXPECT_GE(GetTickCount64() - start, 10'000u);
  // Unscaled, the sleep would take ten seconds of host time.
  EXPECT_LT(hostElapsed, 5s);
  EXPECT_THROW(platform::UseScaledClock(0.0), std::invalid_argument);
}

TEST_F(ClockTest, SwitchingModesKeepsMonotonicTimeContinuous) {
  platform::UseVirtualClock();
  platform::AdvanceClock(10h);
  const ULONGLONG advanced = GetTickCount64();
  platform::UseScaledClock(2.0);
  // Not an equality, because the scaled and real clocks run on between the two reads; the rule is
  // only that a switch never takes the count back below the ten hours already advanced.
  EXPECT_GE(GetTickCount64(), advanced);
  platform::UseRealClock();
  EXPECT_GE(GetTickCount64(), advanced);
  EXPECT_EQ(platform::CurrentClockMode(), platform::ClockMode::Real);
  EXPECT_THROW(platform::AdvanceClock(-1ms), std::invalid_argument);
}

TEST_F(ClockTest, WallTimeInEveryForm) {
  platform::UseVirtualClock();
  platform::SetWallClock(kFixedWallTime);

  FILETIME fileTime{};
  GetSystemTimeAsFileTime(&fileTime);
  const ULONGLONG intervals = (ULONGLONG{fileTime.dwHighDateTime} << 32) | fileTime.dwLowDateTime;
  // FILETIME counts 100 ns intervals from 1601. The first term is the distance to 1970, the second
  // is kFixedWallTime's 1,614,834,367,089 ms times 10,000.
  EXPECT_EQ(intervals, 116444736000000000ull + 16148343670890000ull);

  SYSTEMTIME utc{};
  GetSystemTime(&utc);
  EXPECT_EQ(utc.wYear, 2021);
  EXPECT_EQ(utc.wMonth, 3);
  EXPECT_EQ(utc.wDay, 4);
  // Weekdays count from Sunday as 0, so Thursday is 4; that it equals the day of the month is
  // chance.
  EXPECT_EQ(utc.wDayOfWeek, 4);
  EXPECT_EQ(utc.wHour, 5);
  EXPECT_EQ(utc.wMinute, 6);
  EXPECT_EQ(utc.wSecond, 7);
  EXPECT_EQ(utc.wMilliseconds, 89);

  platform::AdvanceClock(1s);
  GetSystemTime(&utc);
  EXPECT_EQ(utc.wSecond, 8);
}

TEST_F(ClockTest, LocalTimeFollowsTheTimeZone) {
  const char* previous = std::getenv("TZ");
  // Copied because the setenv below may overwrite or release the string that getenv returned.
  const std::string saved = previous != nullptr ? previous : "";
  setenv("TZ", "UTC-2", 1);  // two hours east of UTC
  tzset();
  platform::UseVirtualClock();
  platform::SetWallClock(kFixedWallTime);
  SYSTEMTIME local{};
  GetLocalTime(&local);
  // The zone is put back before the checks; only the already converted `local` is needed from here
  // on, 05:06 UTC having become 07:06.
  if (previous != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_EQ(local.wHour, 7);
  EXPECT_EQ(local.wMinute, 6);
  EXPECT_EQ(local.wMilliseconds, 89);
}

}  // namespace
