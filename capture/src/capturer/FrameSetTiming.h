// The waits and the time window of gathering a frame set, all derived from
// the frame rate through h = rate x 500 (half the frames per 1000 seconds):
// the wait for a new frame is 2,000,000 / h ms (four frame periods), the
// wait for the queues' answers 1,000,000 / h ms, and the window around the
// target time (base x 1000 / h microseconds) four frame periods with one
// slot, two with several, and twenty for the gathering thread.
#pragma once

#include <cstdint>

namespace capture {

struct FrameSetTiming {
  std::uint32_t frameWaitMilliseconds;
  std::uint32_t queueWaitMilliseconds;
  std::uint64_t windowMicroseconds;
};

// h, truncated; 0 for a rate that gives no usable h (below 0.002 frames
// per second, not a number, or beyond 32 bits).
std::uint32_t RateUnits(float rate);

// For WaitForFrameSet with `slots` grabbers; h must not be 0.
FrameSetTiming PollingTiming(std::uint32_t h, std::int32_t slots);
// For the gathering thread; h must not be 0.
FrameSetTiming GatheringTiming(std::uint32_t h);

}  // namespace capture
