// The refinement of a found circle: the edge map sampled along rays from its
// centre, the boundary point nearest the search radius on each ray, and the
// circle those points describe.
#include <cmath>
#include <cstring>
#include <numbers>

#include "iris/circles/CircleSearch.h"

namespace nee {

// The bounds are exclusive: a ray at exactly 60 or 120 degrees still counts, one at 61 does not.
bool NeeInEyelidSector(double degrees) {
  return (degrees > 60 && degrees < 120) || (degrees > 240 && degrees < 300);
}

// The map must hold angles * radii bytes. Samples that fall outside the image stay 0, as if no
// edge were there.
NResult NeePolarSample(NInt startRadius, const NeeImage& edges, NByte* polarMap, NInt angles,
                       NInt radii, NInt x, NInt y, NInt endRadius) {
  if (endRadius - startRadius + 1 != radii) return N_E_ARGUMENT;
  std::memset(polarMap, 0, static_cast<std::size_t>(angles) * radii);
  for (NInt i = 0; i < angles; ++i) {
    const double theta = 2 * std::numbers::pi * i / angles;
    const double c = std::cos(theta);
    // Image rows grow downwards, so the sine is negated to make 90 degrees point up.
    const double s = -std::sin(theta);
    for (NInt k = startRadius; k <= endRadius; ++k) {
      const NInt px = x + static_cast<NInt>(std::lround(k * c));
      const NInt py = y + static_cast<NInt>(std::lround(k * s));
      if (edges.Contains(px, py) && edges.At(px, py) != 0) {
        polarMap[static_cast<std::size_t>(k - startRadius) * angles + i] = 255;
      }
    }
  }
  return N_OK;
}

// Searches each angle outwards from the middle row in both directions at once, the inner side
// winning a tie. With 21 radii from 40, the middle row 10 is radius 50; a lone mark on row 12 is
// found at j = 2, the walk ends at j = 3 and the radius is 53. A mark on the middle row alone
// gives 49. An odd radii keeps middle + j inside the map.
void NeeBoundaryRadii(const NByte* polarMap, NInt angles, NInt radii, double* pointX,
                      double* pointY, NInt* valid, NInt startRadius) {
  const NInt middle = radii / 2;
  const auto marked = [&](NInt row, NInt angle) {
    return polarMap[static_cast<std::size_t>(row) * angles + angle] != 0;
  };
  for (NInt i = 0; i < angles; ++i) {
    // A ray without marks keeps offset 0 and so yields the middle radius. It still counts as
    // valid, since valid depends on the angle alone.
    NInt offset = 0;
    for (NInt j = 0; j <= middle; ++j) {
      const bool inside = marked(middle - j, i);
      if (!inside && !marked(middle + j, i)) continue;
      // Walk on through the run of marks outward from the middle.
      while (j <= middle && marked(middle + j, i)) ++j;
      offset = inside ? -j : j;
      break;
    }
    const double radius = middle + offset + startRadius;
    const double degrees = 360.0 * i / angles;
    const double radians = degrees * std::numbers::pi / 180;
    pointX[i] = radius * std::cos(radians);
    pointY[i] = -radius * std::sin(radians);
    valid[i] = NeeInEyelidSector(degrees) ? 0 : 1;
  }
}

// Averages the valid points for the centre, then their distances to that centre for the radius.
// The excluded sectors lie opposite each other, so dropping them does not by itself pull the mean
// to one side. On false, refined is left untouched.
bool NeeRefineCircle(const NeeCircle& around, const double* pointX, const double* pointY,
                     const NInt* valid, NInt count, const NeeImage* drawTo, NeeCircle* refined) {
  double sumX = 0;
  double sumY = 0;
  NInt used = 0;
  for (NInt i = 0; i < count; ++i) {
    if (valid[i] == 0) continue;
    sumX += around.x + pointX[i];
    sumY += around.y + pointY[i];
    ++used;
  }
  // No point to measure from: the boundary is not there.
  if (used == 0) return false;
  const NInt x = static_cast<NInt>(sumX / used + 0.5);
  const NInt y = static_cast<NInt>(sumY / used + 0.5);
  // Needs a second pass because distances are taken from the rounded centre, known only once all
  // points are summed.
  double distances = 0;
  for (NInt i = 0; i < count; ++i) {
    if (valid[i] == 0) continue;
    const double px = around.x + pointX[i];
    const double py = around.y + pointY[i];
    distances += std::hypot(px - x, py - y);
    if (drawTo == nullptr) continue;
    const NInt dx = static_cast<NInt>(std::lround(px));
    const NInt dy = static_cast<NInt>(std::lround(py));
    if (drawTo->Contains(dx, dy)) drawTo->At(dx, dy) = 128;
  }
  *refined = {static_cast<NInt>(distances / used + 0.5), y, x};
  return true;
}

}  // namespace nee
