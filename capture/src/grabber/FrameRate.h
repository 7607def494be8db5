// Frame rates as a stream format states them: the time per frame, counted in
// 100-nanosecond units of reference time.
#pragma once

#include "platform/MediaTypes.h"

namespace capture::grabber {

inline constexpr double kReferenceTimePerSecond = 10'000'000.0;

// Frames per second; 0 for a format that states no time per frame.
inline float RateOf(REFERENCE_TIME timePerFrame) {
  return timePerFrame > 0 ? static_cast<float>(kReferenceTimePerSecond / timePerFrame) : 0.0f;
}

}  // namespace capture::grabber
