// The digital line of the fingerprint stages from one pixel towards
// another: one pixel per step along the major axis (x when |dy| < |dx|,
// else y), the minor coordinate carried by an accumulator in hundredths of
// a pixel. The line is integer-only so that every machine walks the same
// pixels, and its last pixel stops short of the target on the major axis.
#pragma once

#include <cstdlib>

#include "NDefs.h"

namespace nfe {

// Calls visit(x, y) for each pixel from (x0, y0) up to, not including, the
// target's coordinate on the major axis; visit returns false to stop. The
// answer is false when visit stopped the walk. Nothing is visited when the
// two points are equal.
template <typename Visit>
bool WalkDigitalLine(NInt x0, NInt y0, NInt x1, NInt y1, Visit&& visit) {
  const bool alongX = std::abs(y1 - y0) < std::abs(x1 - x0);
  NInt major = alongX ? x0 : y0;
  NInt minor = alongX ? y0 : x0;
  const NInt majorDistance = alongX ? std::abs(x1 - x0) : std::abs(y1 - y0);
  const NInt majorStep = (alongX ? x1 - x0 : y1 - y0) > 0 ? 1 : -1;
  if (majorDistance == 0) return true;
  const NInt increment = 100 * ((alongX ? y1 : x1) - minor) / majorDistance;
  NInt accumulator = 0;
  for (NInt step = 0; step < majorDistance; ++step) {
    if (!(alongX ? visit(major, minor) : visit(minor, major))) return false;
    major += majorStep;
    accumulator += increment;
    if (accumulator >= 50) {
      ++minor;
      accumulator -= 100;
    } else if (accumulator <= -50) {
      --minor;
      accumulator += 100;
    }
  }
  return true;
}

}  // namespace nfe
