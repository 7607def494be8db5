/*
 * Checks the arithmetic that turns a frame rate into waits and search windows, and a performance
 * counter reading into microseconds. A rate first becomes whole units, 500 for each frame per
 * second, and the timings are worked out from those units, so a fraction lost there shows in the
 * later figures. Expected values are rounded down throughout.
 */
#include <gtest/gtest.h>

#include <limits>

#include "capturer/CaptureClock.h"
#include "capturer/FrameSetTiming.h"

namespace {

using capture::FrameSetTiming;

TEST(FrameSetTiming, WaitsAndWindowsFollowTheRate) {
  struct Case {
    float rate;
    std::int32_t slots;
    std::uint32_t h;
    FrameSetTiming polling;
  };
  // Each row gives the frame wait, the queue wait (half of it) and the window. One slot gets a
  // window of four frame periods, several slots get two: three slots at 14984 units give 2 x 500 x
  // 1,000,000 / 14984 = 66737, not a third of the four periods.
  const Case cases[] = {
      {30.0f, 1, 15000, {133, 66, 133333}},
      {15.0f, 2, 7500, {266, 133, 133333}},
      {1.0f, 1, 500, {4000, 2000, 4000000}},
      {29.97f, 3, 14984, {133, 66, 66737}},  // 29.97f is 29.969999...
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    ASSERT_EQ(capture::RateUnits(c.rate), c.h);
    const FrameSetTiming polling = capture::PollingTiming(c.h, c.slots);
    EXPECT_EQ(polling.frameWaitMilliseconds, c.polling.frameWaitMilliseconds);
    EXPECT_EQ(polling.queueWaitMilliseconds, c.polling.queueWaitMilliseconds);
    EXPECT_EQ(polling.windowMicroseconds, c.polling.windowMicroseconds);
  }
  // Twenty frame periods for the gathering thread, whatever the slots.
  EXPECT_EQ(capture::GatheringTiming(15000).windowMicroseconds, 666666u);
}

TEST(FrameSetTiming, RatesWithoutUsableUnitsGiveZero) {
  // 0.0019 x 500 is 0.95, which rounds down to 0; 0.002 is the first rate to reach one unit.
  for (const float rate : {0.0019f, 0.0f, -30.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(capture::RateUnits(rate), 0u) << rate;
  }
  EXPECT_EQ(capture::RateUnits(0.002f), 1u);
}

TEST(CaptureClock, MicrosecondsDoNotOverflowAfterWeeks) {
  constexpr std::uint64_t kTenMegahertz = 10'000'000;
  // 30 days of a 10 MHz counter: counter x 10^6 would pass 2^64.
  constexpr std::uint64_t kThirtyDays = 30ull * 24 * 3600;
  // The 5 extra ticks are half a microsecond and are dropped.
  EXPECT_EQ(capture::Microseconds(kThirtyDays * kTenMegahertz + 5, kTenMegahertz),
            kThirtyDays * 1'000'000);
  EXPECT_EQ(capture::Microseconds(std::numeric_limits<std::uint64_t>::max(), kTenMegahertz),
            std::numeric_limits<std::uint64_t>::max() / 10);
  EXPECT_EQ(capture::Microseconds(999, 1000), 999000u);
  // Here the part below one second is itself near 2^64, so splitting off whole seconds does not by
  // itself prevent overflow.
  EXPECT_EQ(capture::Microseconds(std::numeric_limits<std::uint64_t>::max() - 1,
                                  std::numeric_limits<std::uint64_t>::max()),
            999999u);
  EXPECT_EQ(capture::Microseconds(123, 0), 0u);
}

}  // namespace
