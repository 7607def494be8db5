/*
 * Fills the lookup tables once, so that pairing reads distances, directions, sines and cosines
 * without floating point work.
 */
#include "finger/pairing/GeometryTables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nmatch::finger {

namespace {
constexpr double kUnitsPerRadian = 128.0 / std::numbers::pi;
constexpr double kTrigScale = 1 << GeometryTables::kTrigShift;
}  // namespace

GeometryTables::GeometryTables() {
  for (NInt dy = 0; dy < kSide; ++dy) {
    for (NInt dx = 0; dx < kSide; ++dx) {
      const long distance = std::lround(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      // The point itself is set apart because atan2(0, 0) would give 0, not 64.
      const long angle =
          dx == 0 && dy == 0 ? 64 : std::lround(std::atan2(dy, dx) * kUnitsPerRadian);
      // Distance goes in the high byte and angle in the low byte; the cap keeps the distance
      // within 8 bits. For dx 3 and dy 4 these are 5 and 38, stored as 1318.
      entries_[dy][dx] = static_cast<uint16_t>((std::min<long>(distance, kTooFar) << 8) | angle);
    }
  }
  for (NInt k = 0; k < kSide; ++k) {
    const double radians = k / kUnitsPerRadian;
    sin_[k] = static_cast<int32_t>(std::lround(kTrigScale * std::sin(radians)));
    cos_[k] = static_cast<int32_t>(std::lround(kTrigScale * std::cos(radians)));
  }
}

const GeometryTables& GeometryTables::Get() {
  // Built by the first caller; the language makes other threads wait.
  static const GeometryTables tables;
  return tables;
}

}  // namespace nmatch::finger
