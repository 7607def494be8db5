#include "finger/singular/CoreDirection.h"

#include <algorithm>
#include <cstdlib>

#include "finger/geometry/DigitalLine.h"
#include "finger/geometry/VectorDirection.h"

namespace nfe {

namespace {

// The distance of two orientations of 128 units a half turn.
NInt OrientationDistance(NInt p, NInt q) {
  const NInt e = std::abs(p - q);
  return std::min(e, 128 - e);
}

// The mean orientation distance to direction along the digital line from
// the circle point (x + dx, y + dy) towards the centre (x, y), the centre's
// own coordinate on the major axis excluded; 64 when no pixel of it lies
// inside the image.
NInt LineDeviation(const RowImage& orientations, NInt x, NInt y, NInt dx, NInt dy,
                   NInt orientation) {
  NLong sum = 0;
  NLong count = 0;
  WalkDigitalLine(x + dx, y + dy, x, y, [&](NInt px, NInt py) {
    if (px >= 0 && py >= 0 && px < static_cast<NInt>(orientations.width) &&
        py < static_cast<NInt>(orientations.height)) {
      sum += OrientationDistance(orientations.Row(py)[px] & 127, orientation);
      ++count;
    }
    return true;
  });
  return count == 0 ? 64 : static_cast<NInt>(sum / count);
}

}  // namespace

// Bit 7 is read as clear: the stage runs before the usable-area mask, and a
// marked byte would otherwise give a negative distance.
NInt NfeOrientationVariation(const RowImage& orientations, NInt x, NInt y, NInt radius) {
  const NInt centre = orientations.Row(y)[x] & 127;
  NInt sum = 0;
  for (NInt j = y - radius; j <= y + radius; ++j) {
    const NByte* row = orientations.Row(j);
    for (NInt i = x - radius; i <= x + radius; ++i)
      sum += OrientationDistance(row[i] & 127, centre);
  }
  return sum;
}

NInt NfeCoreDirection(const RowImage& orientations, NInt x, NInt y, NInt radius) {
  const NLong r2 = NLong{radius} * radius;
  NInt best = 128;
  NInt result = -1;
  for (NInt dy = -radius; dy <= radius; ++dy) {
    for (NInt dx = -radius; dx <= radius; ++dx) {
      // The points of the digital circle of that radius.
      if (std::abs(NLong{dx} * dx + NLong{dy} * dy - r2) >= radius) continue;
      const NInt direction = NfeVectorDirection(dx, dy);
      const NInt mean = LineDeviation(orientations, x, y, dx, dy, direction % 128);
      if (mean < best) {
        best = mean;
        result = direction;
      }
    }
  }
  return result;
}

}  // namespace nfe
