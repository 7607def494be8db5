// The gradient of the contour energy, from central differences of the maps
// at each usable sample, and the (sub)gradients of the penalties.
#include <algorithm>
#include <cmath>

#include "iris/contours/ContourFit.h"
#include "iris/contours/ContourSamples.h"
#include "iris/contours/ContourWeights.h"

namespace nee {

namespace {

// Below this a harmonic's amplitude has no direction; the penalty then
// pulls its coefficients towards 0 without crossing it.
constexpr double kFlatAmplitude = 0.001;

// Returns a correction to be added to value, not the new value: it cuts the magnitude by step,
// which must not be negative, and stops at 0. With a step of 0.5, a value of 2 gets -0.5 and
// becomes 1.5, while -0.3 gets 0.3 and becomes exactly 0.
double TowardsZero(double value, double step) {
  return value > 0 ? -std::min(value, step) : std::min(-value, step);
}

// A map's central differences over one pixel at (x, y).
struct Differences {
  double dx;
  double dy;
};

// The shifted samples read one pixel beyond the point's own bilinear square on each side, so the
// point must lie that much further inside the map; a level's margin has to leave this room.
Differences Central(const float* map, NInt width, float x, float y) {
  const double right = NeeSampleBilinear(map, width, x + 1, y);
  const double left = NeeSampleBilinear(map, width, x - 1, y);
  const double below = NeeSampleBilinear(map, width, x, y + 1);
  const double above = NeeSampleBilinear(map, width, x, y - 1);
  return {0.5 * (right - left), 0.5 * (below - above)};
}

// Adds the slope of weight * g^exponent * d, summed over one contour's usable samples, to the
// gradient. The slope by the point's position (px, py) is found first and then carried to each
// model entry by the chain rule.
void AddDataTerm(const float* model, const NeeContourMaps& maps, const NeeContourLevel& level,
                 const NInt* unused, NInt contour, double weight, double* gradient) {
  const NeeAngleTables& tables = NeeContourAngleTables();
  const NeeStretch stretch = NeeStretchOf(model);
  const double vx = stretch.vx;
  const double vy = stretch.vy;
  const double s = stretch.amount;
  for (NInt i = 0; i < kNeeContourAngles; ++i) {
    if (unused[i] != 0) continue;
    const nee::ContourPoint point = nee::PointAt(model, stretch, contour, i);
    const double cosine = tables.cosines[i];
    const double sine = tables.sines[i];
    const double g = nee::Alignment(maps.gx, maps.gy, maps.width, point.x, point.y, i);
    const double d = NeeSampleBilinear(maps.strength, maps.width, point.x, point.y);
    const Differences gx = Central(maps.gx, maps.width, point.x, point.y);
    const Differences gy = Central(maps.gy, maps.width, point.x, point.y);
    const Differences dd = Central(maps.strength, maps.width, point.x, point.y);
    // Product rule: this factor goes with the change of g, and gp below with the change of d. With
    // exponent 4, g = 2 and d = 0.5 it is 4 * 8 * 0.5 = 16.
    const double alignmentSlope = level.exponent * nee::WholePower(g, level.exponent - 1) * d;
    const double gp = nee::WholePower(g, level.exponent);
    const double px = weight * ((cosine * gx.dx - sine * gy.dx) * alignmentSlope + dd.dx * gp);
    const double py = weight * ((cosine * gx.dy - sine * gy.dy) * alignmentSlope + dd.dy * gp);
    // The point moves one for one with the centre.
    gradient[kNeeCentreX] += px;
    gradient[kNeeCentreY] += py;
    // A radius moves the point along the stretched normal.
    const double along = s * (px * vx + py * vy);
    // The normal n = (cosine, -sine) becomes n + s (n.v) v once stretched; its dot product with
    // (px, py) is regrouped here around the factor along.
    const double radial = (px + along * vx) * cosine - (py + along * vy) * sine;
    gradient[contour] += radial;
    for (NInt k = 1; k <= level.harmonics; ++k) {
      // A multiple of a table angle is again a table angle once whole turns are dropped: k = 3 and
      // i = 100 give 300, hence entry 44.
      const NInt index = (k * i) % kNeeContourAngles;
      gradient[contour + k] += tables.sines[index] * radial;
      gradient[contour + kNeeContourHarmonics + k] += tables.cosines[index] * radial;
    }
    // The stretched offset o + s (o.v) v, differentiated by s and by phi.
    const double onV = point.offsetX * vx + point.offsetY * vy;
    // Turning v moves it along (-vy, vx), so the slope by phi also needs the offset's component in
    // that direction.
    const double onNormal = -point.offsetX * vy + point.offsetY * vx;
    gradient[kNeeStretchAmount] += onV * (px * vx + py * vy);
    gradient[kNeeStretchDirection] +=
        s * (px * (onNormal * vx - onV * vy) + py * (onNormal * vy + onV * vx));
  }
}

// The smoothness penalty of one contour's harmonics. The outer one pulls
// the inner coefficients along, so both contours keep their shape together.
void AddSmoothness(const float* model, NInt harmonics, double* gradient) {
  const float* inner = model + kNeeInnerContour;
  const float* outer = model + kNeeOuterContour;
  double* innerGradient = gradient + kNeeInnerContour;
  double* outerGradient = gradient + kNeeOuterContour;
  for (NInt k = 1; k <= harmonics; ++k) {
    const double k2 = static_cast<double>(k) * k;
    const NInt a = k;
    const NInt b = kNeeContourHarmonics + k;
    const double outerAmplitude = std::hypot(outer[a], outer[b]);
    // The penalty is kOuterSmoothness * k^2 * amplitude / base radius, so it does not change when
    // the whole contour is scaled. For k = 4 and a radius of 48 the factor is 6 * 16 / 48 = 2. The
    // base radius must not be 0.
    const double outerScale = kOuterSmoothness * k2 / outer[0];
    if (outerAmplitude >= kFlatAmplitude) {
      const double da = -outerScale * outer[a] / outerAmplitude;
      const double db = -outerScale * outer[b] / outerAmplitude;
      innerGradient[a] += da;
      outerGradient[a] += da;
      innerGradient[b] += db;
      outerGradient[b] += db;
    } else {
      // An amplitude near 0 has no usable slope, so the gradient components gathered so far are
      // shrunk instead. A harmonic whose data slope is below the scale gets 0 and stays flat; a
      // stronger one keeps the excess.
      for (double* component : {&innerGradient[a], &innerGradient[b], &outerGradient[a],
                                &outerGradient[b]}) {
        *component += TowardsZero(*component, outerScale);
      }
    }
    // The penalty falls as the base radius grows, which gives this positive slope by the radius.
    const double radiusTerm = outerScale * outerAmplitude / outer[0];
    innerGradient[0] += radiusTerm;
    outerGradient[0] += radiusTerm;

    const double innerAmplitude = std::hypot(inner[a], inner[b]);
    const double innerScale = kInnerSmoothness * k2 / inner[0];
    if (innerAmplitude >= kFlatAmplitude) {
      innerGradient[a] += -innerScale * inner[a] / innerAmplitude;
      innerGradient[b] += -innerScale * inner[b] / innerAmplitude;
    } else {
      for (double* component : {&innerGradient[a], &innerGradient[b], &outerGradient[a],
                                &outerGradient[b]}) {
        *component += TowardsZero(*component, innerScale);
      }
    }
  }
}

}  // namespace

// Rebuilt from zero on each call, so entries that no term touches, such as harmonics above the
// level's count, keep a slope of 0.
void NeeContourGradient(const float* model, const NeeContourMaps& maps,
                        const NeeContourLevel& level, const NeeContourFlags& flags,
                        const NeeContourScore& counts, double* gradient) {
  std::fill(gradient, gradient + kNeeContourModelSize, 0.0);
  // A contour without usable samples would divide by 0 here; it is then moved by the penalties
  // alone.
  if (counts.innerCount > 0) {
    AddDataTerm(model, maps, level, flags.inner, kNeeInnerContour,
                kInnerWeight / counts.innerCount, gradient);
  }
  if (counts.outerCount > 0) {
    AddDataTerm(model, maps, level, flags.outer, kNeeOuterContour,
                kOuterWeight / counts.outerCount, gradient);
  }
  // The penalties come after both data terms because their near-zero branches read the gradient
  // accumulated so far and shrink it.
  AddSmoothness(model, level.harmonics, gradient);
  const double s = model[kNeeStretchAmount];
  double& stretch = gradient[kNeeStretchAmount];
  if (s > kFlatAmplitude) {
    stretch -= level.stretchPenalty;
  } else if (s < -kFlatAmplitude) {
    stretch += level.stretchPenalty;
  } else {
    // Around zero stretch the data slope has to beat the penalty: with a penalty of 0.8, a slope
    // of 0.5 becomes 0 and one of 2 becomes 1.2.
    stretch += TowardsZero(stretch, std::fabs(level.stretchPenalty));
  }
}

}  // namespace nee
