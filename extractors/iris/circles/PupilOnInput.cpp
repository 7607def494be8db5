// The pupil found on the halved image, re-measured on the input's pixels.
//
// The halved search leaves every circle on a grid of two input pixels, and
// the reading along rays takes the edge one working pixel inside the search
// radius: doubled, a pupil boundary lands two to four input pixels off. The
// pupil is the circle later stages measure the iris ring from, so it is
// re-measured here where the input shows it: on each ray, the point where
// the brightness rises most steeply from the dark pupil outwards, near the
// halved circle. Only the even rows are read, the field the halved image
// came from, so that a second field taken of a moving eye cannot pull it.
#include <array>
#include <cmath>
#include <numbers>

#include "iris/circles/CircleSearch.h"

namespace nee {

namespace {

constexpr NInt kAngles = 180;
constexpr NInt kPasses = 2;
// Two working pixels of grid either side, and the one the reading along rays
// loses inwards, in input pixels.
constexpr NInt kBand = 6;

// The even rows of the input, read between pixels.
class EvenField {
 public:
  explicit EvenField(const nfeatures::GrayRaster& image)
      : image_(image), lastRow_((static_cast<NInt>(image.height) - 1) / 2) {}

  // The bilinear value at input position (x, y); false outside the field.
  bool Read(double x, double y, double* value) const {
    const double fieldY = y / 2;
    const double left = std::floor(x);
    const double top = std::floor(fieldY);
    if (left < 0 || top < 0 || left + 1 >= image_.width || top + 1 > lastRow_) return false;
    const auto column = static_cast<NUInt>(left);
    const NByte* upper = image_.Row(2 * static_cast<NUInt>(top)) + column;
    const NByte* lower = image_.Row(2 * static_cast<NUInt>(top) + 2) + column;
    const double fx = x - left;
    const double fy = fieldY - top;
    const double above = upper[0] + (upper[1] - upper[0]) * fx;
    const double below = lower[0] + (lower[1] - lower[0]) * fx;
    *value = above + (below - above) * fy;
    return true;
  }

 private:
  const nfeatures::GrayRaster& image_;
  NInt lastRow_;
};

// The distance from the centre, along the ray (c, s), at which the profile
// rises most steeply within the band around radius; false when the ray
// leaves the field or never rises.
bool SteepestRise(const EvenField& field, const NeeCircle& around, double c, double s,
                  double* radius) {
  std::array<double, 2 * kBand + 3> profile{};
  for (NInt k = 0; k < static_cast<NInt>(profile.size()); ++k) {
    const double rho = around.r - kBand - 1 + k;
    if (!field.Read(around.x + rho * c, around.y + rho * s, &profile[k])) return false;
  }
  const auto rise = [&](NInt k) { return profile[k + 1] - profile[k - 1]; };
  NInt best = 1;
  for (NInt k = 2; k <= 2 * kBand + 1; ++k) {
    if (rise(k) > rise(best)) best = k;
  }
  if (rise(best) <= 0) return false;
  // The peak between samples, from the parabola through it and its
  // neighbours.
  double shift = 0;
  if (best > 1 && best < 2 * kBand + 1) {
    const double before = rise(best - 1);
    const double after = rise(best + 1);
    const double curvature = before - 2 * rise(best) + after;
    if (curvature < 0) shift = 0.5 * (before - after) / curvature;
  }
  *radius = around.r - kBand - 1 + best + shift;
  return true;
}

// The circle nearest the rim points in the least-squares sense (offsets
// from the centre of `around`): x² + y² + d·x + e·y + f = 0 fitted to them.
// Unlike the mean of the points, it moves the centre up or down from points
// on the left and right of the rim alone, which is all the eyelids leave.
bool FitCircle(const NeeCircle& around, const std::array<double, kAngles>& pointX,
               const std::array<double, kAngles>& pointY, const std::array<bool, kAngles>& valid,
               NeeCircle* fitted) {
  // The sums of the normal equations, with z = x² + y².
  double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sz = 0, sxz = 0, syz = 0;
  for (NInt i = 0; i < kAngles; ++i) {
    if (!valid[i]) continue;
    const double x = pointX[i];
    const double y = pointY[i];
    const double z = x * x + y * y;
    n += 1;
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
    sz += z;
    sxz += x * z;
    syz += y * z;
  }
  if (n < 3) return false;
  // Cramer's rule on  [sxx sxy sx; sxy syy sy; sx sy n]·(d, e, f) = -(sxz, syz, sz).
  const auto determinant = [](double a, double b, double c, double d, double e, double f, double g,
                              double h, double k) {
    return a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
  };
  const double m = determinant(sxx, sxy, sx, sxy, syy, sy, sx, sy, n);
  // Points on one line (or one point) fit no circle.
  if (std::fabs(m) < 1e-9) return false;
  const double d = determinant(-sxz, sxy, sx, -syz, syy, sy, -sz, sy, n) / m;
  const double e = determinant(sxx, -sxz, sx, sxy, -syz, sy, sx, -sz, n) / m;
  const double f = determinant(sxx, sxy, -sxz, sxy, syy, -syz, sx, sy, -sz) / m;
  const double cx = -d / 2;
  const double cy = -e / 2;
  const double squared = cx * cx + cy * cy - f;
  if (squared <= 0) return false;
  // Points all within the band can only describe a circle near `around`;
  // anything else is a fit to too few points on too short an arc.
  const double radius = std::sqrt(squared);
  if (std::hypot(cx, cy) > kBand || std::fabs(radius - around.r) > kBand) return false;
  *fitted = {static_cast<NInt>(std::lround(radius)),
             around.y + static_cast<NInt>(std::lround(cy)),
             around.x + static_cast<NInt>(std::lround(cx))};
  return true;
}

}  // namespace

bool NeeMeasurePupilOnInput(const nfeatures::GrayRaster& image, const NeeCircle& doubled,
                            NeeCircle* pupil) {
  const EvenField field(image);
  std::array<double, kAngles> pointX{};
  std::array<double, kAngles> pointY{};
  std::array<bool, kAngles> valid{};
  // The second pass starts from the first's circle, so that rim points the
  // band cut off around the halved circle are measured in full.
  NeeCircle around = doubled;
  bool measured = false;
  for (NInt pass = 0; pass < kPasses; ++pass) {
    for (NInt i = 0; i < kAngles; ++i) {
      const double degrees = 360.0 * i / kAngles;
      const double radians = degrees * std::numbers::pi / 180;
      const double c = std::cos(radians);
      const double s = -std::sin(radians);
      double radius = 0;
      valid[i] = !NeeInEyelidSector(degrees) && SteepestRise(field, around, c, s, &radius);
      pointX[i] = radius * c;
      pointY[i] = radius * s;
    }
    if (!FitCircle(around, pointX, pointY, valid, &around)) break;
    measured = true;
  }
  if (measured) *pupil = around;
  return measured;
}

}  // namespace nee
