// The range of coordinates that contexts draw in and windows are placed in.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/WinTypes.h"

namespace platform {

// Every coordinate a context draws at, every clip, every window's place and
// every pen position along a line of text lies within +-kMaxCoordinate, far
// beyond any screen, so that the sum or difference of two never overflows.
inline constexpr LONG kMaxCoordinate = 1 << 27;

// A coordinate formed from a caller's positions and sizes: summed in 64
// bits, where no sum of a few 32-bit values overflows, and clamped to the
// range. A caller's extreme position or size thus lands at the range's edge.
inline LONG ClampCoordinate(std::int64_t value) {
  return static_cast<LONG>(std::clamp<std::int64_t>(value, -kMaxCoordinate, kMaxCoordinate));
}

}  // namespace platform
