// The score the contour fit climbs: how well the contours follow strong,
// aligned edges, less penalties for wiggly contours and for stretch.
#include <cmath>

#include "iris/contours/ContourFit.h"
#include "iris/contours/ContourSamples.h"
#include "iris/contours/ContourWeights.h"

namespace nee {

namespace {

// The eyelid sectors, in table angles: 45..135 and 225..315 degrees.
constexpr NInt kUpperLidFrom = 32;
constexpr NInt kUpperLidTo = 96;
constexpr NInt kLowerLidFrom = 160;
constexpr NInt kLowerLidTo = 224;

// The boundaries in fit order, with their flags and score weights.
struct Boundary {
  NInt contour;
  // A pointer to member, so that one loop can read and mark either contour's flags.
  NInt (NeeContourFlags::*unused)[kNeeContourAngles];
  double weight;
};

}  // namespace

// The fractions are the weights: x = 2.25, y = 1.5 blends columns 2 and 3 by 0.25 and rows 1 and 2
// by 0.5. Both coordinates must be non-negative and lie short of the last column and row, since
// the right and lower neighbours are read unchecked.
float NeeSampleBilinear(const float* map, NInt width, float x, float y) {
  const auto x0 = static_cast<NInt>(x);
  const auto y0 = static_cast<NInt>(y);
  const float ax = x - static_cast<float>(x0);
  const float ay = y - static_cast<float>(y0);
  const float* row = map + static_cast<std::size_t>(y0) * width + x0;
  const float upper = row[0] + ax * (row[1] - row[0]);
  const float lower = row[width] + ax * (row[width + 1] - row[width]);
  return upper + ay * (lower - upper);
}

// Both ends of a sector are included, so the inner contour starts without 65 angles and the outer
// without 130.
NeeContourFlags NeeInitialContourFlags() {
  NeeContourFlags flags{};
  for (NInt i = kUpperLidFrom; i <= kUpperLidTo; ++i) flags.inner[i] = flags.outer[i] = 1;
  for (NInt i = kLowerLidFrom; i <= kLowerLidTo; ++i) flags.outer[i] = 1;
  return flags;
}

NeeContourScore NeeContourEnergy(const float* model, const NeeContourMaps& maps,
                                 const NeeContourLevel& level, NeeContourFlags& flags) {
  const Boundary boundaries[] = {{kNeeInnerContour, &NeeContourFlags::inner, kInnerWeight},
                                      {kNeeOuterContour, &NeeContourFlags::outer, kOuterWeight}};
  const NeeStretch stretch = NeeStretchOf(model);
  NeeContourScore score{0, 0, 0};
  double data = 0;
  for (const Boundary& boundary : boundaries) {
    NInt* unused = flags.*boundary.unused;
    NInt count = 0;
    double sum = 0;
    for (NInt i = 0; i < kNeeContourAngles; ++i) {
      if (unused[i] != 0) continue;
      const nee::ContourPoint point = nee::PointAt(model, stretch, boundary.contour, i);
      if (!nee::Readable(point, maps, level.margin)) {
        // The mark outlives this call, so the angle stays out of later scores taken with these
        // flags; NeeContourAscend compares the counts to notice it and scores its current model
        // again.
        unused[i] = 1;
        continue;
      }
      count += 1;
      const double alignment = nee::Alignment(maps.gx, maps.gy, maps.width, point.x, point.y, i);
      sum += NeeSampleBilinear(maps.strength, maps.width, point.x, point.y) *
             nee::WholePower(alignment, level.exponent);
    }
    (boundary.contour == kNeeInnerContour ? score.innerCount : score.outerCount) = count;
    // A mean, so that losing samples does not by itself lower the score. A contour with no samples
    // adds nothing, which is why the counts are returned for the caller to check.
    if (count > 0) data += boundary.weight * sum / count;
  }
  const float* inner = model + kNeeInnerContour;
  const float* outer = model + kNeeOuterContour;
  double outerPenalty = 0;
  double innerPenalty = 0;
  for (NInt k = 1; k <= level.harmonics; ++k) {
    const double k2 = static_cast<double>(k) * k;
    // Coefficients 3 and 4 at k = 3 on a base radius of 50 cost 9 * 5 / 50 = 0.9. Dividing by the
    // radius, which must not be 0, keeps the cost independent of the contour's size.
    outerPenalty += k2 * std::hypot(outer[k], outer[kNeeContourHarmonics + k]) / outer[0];
    innerPenalty += k2 * std::hypot(inner[k], inner[kNeeContourHarmonics + k]) / inner[0];
  }
  // The penalty on the difference between the contours has weight 0 and is
  // left out.
  score.energy = data - kOuterSmoothness * outerPenalty - kInnerSmoothness * innerPenalty -
                 level.stretchPenalty * std::fabs(model[kNeeStretchAmount]);
  return score;
}

}  // namespace nee
