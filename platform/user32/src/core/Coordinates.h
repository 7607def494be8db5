// Rectangles and points formed from the positions, sizes and offsets that
// callers pass: formed in 64 bits and clamped to the coordinates contexts
// draw in (platform/GdiCoordinates.h), so that a window placed or sized at
// the ends of the int range lands at the range's edge instead of wrapping.
// Every edge and origin a window keeps thus lies within +-kMaxCoordinate,
// and the sum or difference of two of them never overflows.
#pragma once

#include <cstdint>

#include "platform/GdiCoordinates.h"
#include "platform/WinDef.h"

namespace platform::user32 {

// The rectangle of `size` whose top left corner is `corner`.
inline RECT RectAt(POINT corner, SIZE size) {
  return RECT{ClampCoordinate(corner.x), ClampCoordinate(corner.y),
              ClampCoordinate(std::int64_t{corner.x} + size.cx),
              ClampCoordinate(std::int64_t{corner.y} + size.cy)};
}

// The point moved by (dx, dy).
inline POINT Moved(POINT point, std::int64_t dx, std::int64_t dy) {
  return POINT{ClampCoordinate(point.x + dx), ClampCoordinate(point.y + dy)};
}

}  // namespace platform::user32
