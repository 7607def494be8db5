/*
 * Turns an offset into a direction byte by looking up its absolute sides and then unfolding the
 * quarter from the signs.
 */
#include "finger/geometry/VectorDirection.h"

#include <algorithm>
#include <cstdlib>

#include "finger/geometry/AngleTables.h"

namespace nfe {

NInt NfeVectorDirection(NInt dx, NInt dy, bool oldScaling) {
  NLong ax = std::abs(NLong{dx});
  NLong ay = std::abs(NLong{dy});
  const NLong longest = std::max(ax, ay);
  if (oldScaling && longest >= 50) {
    ax = (49 * ax + longest / 2) / longest;
    ay = (49 * ay + longest / 2) / longest;
  } else if (!oldScaling && longest >= 256) {
    ax = (ax * 510 + longest) / (2 * longest);
    ay = (ay * 510 + longest) / (2 * longest);
  }
  const NInt t = NfeAngleTables().direction[ay][ax];
  // A shallow slope can round to t = 0, and the modulo then turns 256 into 0. The offset (0, 0)
  // reads t = 64 and falls through to 192.
  if (dx > 0) return dy >= 0 ? t : (256 - t) % 256;
  return dy <= 0 ? 128 + t : 128 - t;
}

}  // namespace nfe
