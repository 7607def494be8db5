#include "face/normalise/GeometricNormalisation.h"

#include <array>
#include <cmath>

#include "nbase/NCheck.h"
#include "common/AppendedFailure.h"
#include "common/GrayRaster.h"
#include "common/ScratchBlock.h"
#include "face/normalise/WarpRows.h"

namespace {

// 4 x 4 transforms of column vectors (x, y, z, 1).
using Vector4 = std::array<double, 4>;
using Matrix4 = std::array<Vector4, 4>;

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 product{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a[i][k] * b[k][j];
      product[i][j] = sum;
    }
  }
  return product;
}

double Dot(const Vector4& row, const Vector4& v) {
  return row[0] * v[0] + row[1] * v[1] + row[2] * v[2] + row[3] * v[3];
}

Vector4 Apply(const Matrix4& m, const Vector4& v) {
  return {Dot(m[0], v), Dot(m[1], v), Dot(m[2], v), Dot(m[3], v)};
}

Matrix4 Translation(double tx, double ty) {
  return {{{1, 0, 0, tx}, {0, 1, 0, ty}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

Matrix4 Scaling(double k) { return {{{k, 0, 0, 0}, {0, k, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

// In-plane rotation.
Matrix4 RotationZ(double phi) {
  const double c = std::cos(phi), s = std::sin(phi);
  return {{{c, -s, 0, 0}, {s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

// Rotation about the vertical axis.
Matrix4 Yaw(double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {{{c, 0, s, 0}, {0, 1, 0, 0}, {-s, 0, c, 0}, {0, 0, 0, 1}}};
}

// Rotation about the horizontal axis.
Matrix4 Pitch(double b) {
  const double c = std::cos(b), s = std::sin(b);
  return {{{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}};
}

// The target frame on the cylinder: its axis is the vertical line through
// the middle of the two target eyes.
struct Cylinder {
  double radius;
  double axisX;
  double axisY;

  // The cylinder point under target position (x, y), which lies within the
  // radius of the axis.
  Vector4 PointAt(double x, double y) const {
    const double dx = x - axisX;
    return {dx, y - axisY, std::sqrt(radius * radius - dx * dx), 1.0};
  }
};

// The map from cylinder points to source positions: turn the cylinder, then
// the similarity transform that sends the turned target eyes onto the source
// eyes.
Matrix4 CylinderToSource(const Cylinder& cylinder, const double* outputEyes,
                         const double* inputEyes, double yaw, double pitch) {
  const Matrix4 turn = Multiply(Pitch(pitch), Yaw(yaw));
  const Vector4 r1 = Apply(turn, cylinder.PointAt(outputEyes[0], outputEyes[1]));
  const Vector4 r2 = Apply(turn, cylinder.PointAt(outputEyes[2], outputEyes[3]));
  const double ix = inputEyes[2] - inputEyes[0], iy = inputEyes[3] - inputEyes[1];
  const double rx = r2[0] - r1[0], ry = r2[1] - r1[1];
  const double phi = std::atan2(iy, ix) - std::atan2(ry, rx);
  const double k = std::hypot(ix, iy) / std::hypot(rx, ry);
  Matrix4 map = Multiply(Translation(inputEyes[0], inputEyes[1]), Scaling(k));
  map = Multiply(map, RotationZ(phi));
  map = Multiply(map, Translation(-r1[0], -r1[1]));
  return Multiply(map, turn);
}

// The terms of every target column, laid out for the row kernels: the
// column's terms of the two source coordinates, and whether the column faces
// the viewer at all. A column is blank when it lies beyond the cylinder or
// has turned to its back; only the yaw can turn a point of the cylinder away
// from the viewer.
class ColumnTerms {
 public:
  NResult Compute(const Cylinder& cylinder, const Matrix4& map, double yaw, NUInt width) {
    N_CHECK(nfeatures::AllocateScratch(NULong{width} * 4, terms_));
    N_CHECK(nfeatures::AllocateScratch(width, visible_));
    const double sinYaw = std::sin(yaw), cosYaw = std::cos(yaw);
    double* const uFromX = terms_.get();
    double* const uFromZ = uFromX + width;
    double* const vFromX = uFromZ + width;
    double* const vFromZ = vFromX + width;
    for (NUInt x = 0; x < width; ++x) {
      const double dx = x - cylinder.axisX;
      const double z = std::fabs(dx) > cylinder.radius
                           ? 0.0
                           : std::sqrt(cylinder.radius * cylinder.radius - dx * dx);
      const bool visible =
          std::fabs(dx) <= cylinder.radius && !(-sinYaw * dx + cosYaw * z < 0.0);
      visible_[x] = visible ? 1 : 0;
      uFromX[x] = visible ? map[0][0] * dx : 0.0;
      uFromZ[x] = visible ? map[0][2] * z : 0.0;
      vFromX[x] = visible ? map[1][0] * dx : 0.0;
      vFromZ[x] = visible ? map[1][2] * z : 0.0;
    }
    // A map without depth weight (the frontal face) leaves the depth terms
    // out of the row kernels.
    const bool depth = map[0][2] != 0.0 || map[1][2] != 0.0;
    columns_ = {uFromX, depth ? uFromZ : nullptr, vFromX, depth ? vFromZ : nullptr, visible_.get()};
    return N_OK;
  }

  const nle::WarpColumns& Columns() const { return columns_; }

 private:
  nfeatures::Scratch<double> terms_;
  nfeatures::Scratch<NByte> visible_;
  nle::WarpColumns columns_{};
};

}  // namespace

NResult NleSynthesizeFace(const double* pOutputEyes, HNImage pImage, const double* pInputEyes,
                          HNImage pSynthesized, double yaw, double pitch, double radiusCoef) {
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(pInputEyes);
  N_CHECK_NOT_NULL(pOutputEyes);
  N_CHECK_NOT_NULL(pSynthesized);
  if (!(radiusCoef >= 0.5)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"radiusCoef is out of range", u"radiusCoef");
  }
  nfeatures::GrayRaster source{}, target{};
  N_CHECK(nfeatures::RequireGrayRaster(pImage, u"pImage is invalid", u"pImage", &source));
  N_CHECK(nfeatures::RequireGrayRaster(pSynthesized, u"pSynthesized is invalid", u"pSynthesized",
                                 &target));

  const double eyeDistance =
      std::hypot(pOutputEyes[2] - pOutputEyes[0], pOutputEyes[3] - pOutputEyes[1]);
  const Cylinder cylinder{eyeDistance * radiusCoef, (pOutputEyes[0] + pOutputEyes[2]) / 2,
                          (pOutputEyes[1] + pOutputEyes[3]) / 2};
  const Matrix4 map = CylinderToSource(cylinder, pOutputEyes, pInputEyes, yaw, pitch);
  ColumnTerms columns;
  N_CHECK(columns.Compute(cylinder, map, yaw, target.width));

  // The source position is the map applied to (dx, dy, z, 1), summed in
  // that order, with the terms of x and z taken from the column.
  for (NUInt y = 0; y < target.height; ++y) {
    const double dy = y - cylinder.axisY;
    const nle::WarpRowTerms terms{map[0][1] * dy, map[1][1] * dy, map[0][3], map[1][3]};
    nle::WarpRow(source, columns.Columns(), terms, target.Row(y), target.width);
  }
  return N_OK;
}

NResult NleNormalizeGeometry(const NlePoint* pFirst, const NlePoint* pSecond, HNImage pImage,
                             HNImage pSynthesized, double yaw, double pitch) {
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(pFirst);
  N_CHECK_NOT_NULL(pSecond);
  N_CHECK_NOT_NULL(pSynthesized);
  const double outputEyes[4] = {kNleNormalisedFirstEyeX, kNleNormalisedEyeY,
                                kNleNormalisedSecondEyeX, kNleNormalisedEyeY};
  const double inputEyes[4] = {static_cast<double>(pFirst->X), static_cast<double>(pFirst->Y),
                               static_cast<double>(pSecond->X), static_cast<double>(pSecond->Y)};
  const NResult result = NleSynthesizeFace(outputEyes, pImage, inputEyes, pSynthesized, yaw, pitch,
                                           kNleNormalisedRadiusCoef);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  return N_OK;
}
