/*
 * Computes the fixed-point sine, cosine and first-quarter direction tables on the first call and
 * hands the same instance to later callers.
 */
#include "finger/geometry/AngleTables.h"

#include <cmath>
#include <numbers>

namespace nfe {

namespace {

constexpr double kSineScale = 16384.0;
constexpr double kHalfTurnUnits = 128.0;

AngleTables BuildAngleTables() {
  AngleTables tables{};
  for (int i = 0; i < 256; ++i) {
    const double angle = 2.0 * std::numbers::pi * i / 256.0;
    tables.sine[i] = static_cast<NInt>(std::lround(kSineScale * std::sin(angle)));
    tables.cosine[i] = static_cast<NInt>(std::lround(kSineScale * std::cos(angle)));
  }
  for (int r = 0; r < 256; ++r) {
    for (int c = 0; c < 256; ++c) {
      // atan2(0, 0) would yield 0, so the empty pair is set by hand to 0.5, which scales to 64.
      // For r = c = 1 the quotient is 0.25, stored as 32.
      const double turn = r == 0 && c == 0 ? 0.5 : std::atan2(r, c) / std::numbers::pi;
      tables.direction[r][c] = static_cast<NByte>(std::lround(kHalfTurnUnits * turn));
    }
  }
  return tables;
}

}  // namespace

const AngleTables& NfeAngleTables() {
  // A function-local static is initialised exactly once even when threads
  // race to the first call.
  static const AngleTables tables = BuildAngleTables();
  return tables;
}

}  // namespace nfe
