/*
 * Turns the capture rate into the wait limits and match window for collecting a frame set;
 * RateUnits comes first, since both timings divide by its result and need it non-zero.
 */
#include "capturer/FrameSetTiming.h"

#include <cmath>
#include <limits>

namespace capture {
namespace {

FrameSetTiming TimingWithWindow(std::uint32_t h, std::uint64_t windowBase) {
  return {.frameWaitMilliseconds = 2'000'000 / h,
          .queueWaitMilliseconds = 1'000'000 / h,
          .windowMicroseconds = windowBase / h};
}

}  // namespace

// A rate of 30 gives 30 * 1000 * 0.5 = 15000. Rates too small or too large give 0, and so does
// NaN, which the negated comparison catches.
std::uint32_t RateUnits(float rate) {
  const double units = static_cast<double>(rate) * 1000.0 * 0.5;
  if (!(units >= 1.0) || units > std::numeric_limits<std::uint32_t>::max()) return 0;
  return static_cast<std::uint32_t>(units);
}

FrameSetTiming PollingTiming(std::uint32_t h, std::int32_t slots) {
  // With h = 15000, several slots get a window of 1000000000 / 15000 = 66666 microseconds, and a
  // single slot gets 133333.
  const std::uint64_t base = slots > 1 ? 1'000'000 : 2'000'000;
  return TimingWithWindow(h, base * 1000);
}

FrameSetTiming GatheringTiming(std::uint32_t h) { return TimingWithWindow(h, 10'000'000'000); }

}  // namespace capture
