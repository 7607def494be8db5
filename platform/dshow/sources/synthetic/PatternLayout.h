// Where the pattern scene puts its marks, so that a reader of the frames
// finds them: a square in each corner (top left red, top right green,
// bottom left blue, bottom right white), the frame counter as sixteen
// black (0) or white (1) cells, most significant first, along the top
// between the corners, and colour bars across the middle third over a
// grey ground.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/WinTypes.h"

namespace platform::dshow::sources::synthetic {

struct Bgr {
  BYTE blue;
  BYTE green;
  BYTE red;
};

inline constexpr Bgr kTopLeft{0, 0, 255};
inline constexpr Bgr kTopRight{0, 255, 0};
inline constexpr Bgr kBottomLeft{255, 0, 0};
inline constexpr Bgr kBottomRight{255, 255, 255};
inline constexpr Bgr kGround{128, 128, 128};
inline constexpr int kCounterBits = 16;

struct PatternLayout {
  std::int64_t corner;  // side of the corner squares
  std::int64_t cell;    // side of a counter cell; 0 when the frame is too small
  std::int64_t counterLeft;
  std::int64_t counterTop;

  static constexpr PatternLayout For(std::int64_t width, std::int64_t height) {
    const std::int64_t corner = std::max<std::int64_t>(1, std::min(width, height) / 8);
    const std::int64_t room = std::max<std::int64_t>(0, width - 2 * corner) / kCounterBits;
    const std::int64_t cell = std::min({corner, room, height - corner / 4});
    return {corner, std::max<std::int64_t>(cell, 0), (width - cell * kCounterBits) / 2, corner / 4};
  }
};

}  // namespace platform::dshow::sources::synthetic
