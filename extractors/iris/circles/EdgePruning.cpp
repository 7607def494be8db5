// The filters that leave only the edges a boundary around a known centre can
// have made: within a ring of radii, running across the ray from the centre,
// and brighter on the outside.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "iris/circles/CircleSearch.h"

namespace nee {

namespace {

template <typename Test>
void ClearEdgesWhere(const NeeImage& edges, Test shouldClear) {
  for (NInt y = 0; y < edges.height; ++y) {
    for (NInt x = 0; x < edges.width; ++x) {
      NByte& edge = edges.At(x, y);
      if (edge != 0 && shouldClear(x, y)) edge = 0;
    }
  }
}

}  // namespace

void NeeKeepAnnulus(const NeeImage& edges, NInt x, NInt y, NInt inner, NInt outer) {
  const std::int64_t inner2 = std::int64_t{inner} * inner;
  const std::int64_t outer2 = std::int64_t{outer} * outer;
  ClearEdgesWhere(edges, [&](NInt column, NInt row) {
    const std::int64_t dx = column - x;
    const std::int64_t dy = row - y;
    const std::int64_t distance2 = dx * dx + dy * dy;
    return distance2 < inner2 || distance2 > outer2;
  });
}

void NeeKeepRadialEdges(const NeeImage& edges, const float* orientation, NInt x, NInt y,
                        NInt tolerance) {
  ClearEdgesWhere(edges, [&](NInt column, NInt row) {
    double ray = std::atan2(static_cast<double>(y - row), static_cast<double>(column - x));
    if (ray < 0) ray += std::numbers::pi;
    const double degrees = ray * 180 / std::numbers::pi;
    // A plain difference: orientations near 0 and near 180 do not meet.
    const float edgeOrientation = orientation[static_cast<std::size_t>(row) * edges.width + column];
    return std::fabs(degrees - edgeOrientation) > tolerance;
  });
}

void NeeKeepPolarity(const NeeImage& edges, const float* gx, NInt x) {
  ClearEdgesWhere(edges, [&](NInt column, NInt row) {
    const float difference = gx[static_cast<std::size_t>(row) * edges.width + column];
    return column < x ? difference > 0 : difference < 0;
  });
}

}  // namespace nee
