// Fixed tables of the pairing stage, computed once and shared read-only by
// every matcher and thread: distance and direction of a coordinate
// difference, and sine and cosine in 1/256 turns.
#pragma once

#include <cstdint>

#include "NDefs.h"

namespace nmatch::finger {

class GeometryTables {
 public:
  static constexpr NInt kSide = 256;
  // A distance of this value or more is too far to be measured.
  static constexpr NInt kTooFar = 255;
  // sin and cos are scaled by 2^14.
  static constexpr NInt kTrigShift = 14;

  // Row |dy|, column |dx|, both 0 to 255: the distance rounded and capped at
  // 255, and the direction atan2(|dy|, |dx|) in 1/256 turns rounded (0 to
  // 64; 64 for the point itself).
  NInt Distance(NInt absDy, NInt absDx) const { return entries_[absDy][absDx] >> 8; }
  NInt Angle(NInt absDy, NInt absDx) const { return entries_[absDy][absDx] & 0xFF; }
  // The angle is taken modulo 256.
  NInt Sin(NInt angle) const { return sin_[angle & 0xFF]; }
  NInt Cos(NInt angle) const { return cos_[angle & 0xFF]; }

  // The full direction, in 1/256 turns modulo 256, of a difference with the
  // table angle of its magnitudes.
  static NInt Direction(NInt dx, NInt dy, NInt tableAngle) {
    if (dx > 0) return (dy >= 0 ? tableAngle : -tableAngle) & 0xFF;
    return (dy <= 0 ? tableAngle - 128 : -tableAngle - 128) & 0xFF;
  }

  static const GeometryTables& Get();

 private:
  GeometryTables();

  uint16_t entries_[kSide][kSide];
  int32_t sin_[kSide];
  int32_t cos_[kSide];
};

}  // namespace nmatch::finger
