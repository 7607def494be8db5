#include "face/normalise/GeometricNormalisation.h"

#include <array>
#include <cmath>

#include "NCheck.h"
#include "common/AppendedFailure.h"
#include "common/GrayRaster.h"
#include "common/ScratchBlock.h"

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

// Bilinear sample at (u, v), truncated toward zero; 0 unless all four
// neighbours lie inside the image, which for u0 = floor(u) means
// 0 <= u0 < width - 1, that is 0 <= u < width - 1. NaN positions give 0 as
// well. Within that range the conversion is the floor.
NByte SampleBilinear(const nle::GrayRaster& source, double u, double v) {
  if (!(u >= 0.0 && v >= 0.0 && u < source.width - 1.0 && v < source.height - 1.0)) return 0;
  const auto column = static_cast<NUInt>(u), line = static_cast<NUInt>(v);
  const NByte* top = source.Row(line) + column;
  const NByte* bottom = top + source.stride;
  const double fx = u - column, fy = v - line;
  const int p00 = top[0], p10 = top[1], p01 = bottom[0], p11 = bottom[1];
  const double value =
      p00 + fx * (p10 - p00) + fy * (p01 - p00) + fx * fy * (p00 + p11 - p10 - p01);
  return static_cast<NByte>(value);
}

// What the map needs of one target column: the column's terms of the two
// source coordinates, and whether the column faces the viewer at all.
struct ColumnTerms {
  double uFromX;
  double uFromZ;
  double vFromX;
  double vFromZ;
  bool visible;
};

// A column is blank when it lies beyond the cylinder or has turned to its
// back; only the yaw can turn a point of the cylinder away from the viewer.
ColumnTerms TermsOfColumn(const Cylinder& cylinder, const Matrix4& map, double sinYaw,
                          double cosYaw, NUInt x) {
  const double dx = x - cylinder.axisX;
  if (std::fabs(dx) > cylinder.radius) return {0, 0, 0, 0, false};
  const double z = std::sqrt(cylinder.radius * cylinder.radius - dx * dx);
  if (-sinYaw * dx + cosYaw * z < 0.0) return {0, 0, 0, 0, false};
  return {map[0][0] * dx, map[0][2] * z, map[1][0] * dx, map[1][2] * z, true};
}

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
  nle::GrayRaster source{}, target{};
  N_CHECK(nle::RequireGrayRaster(pImage, u"pImage is invalid", u"pImage", &source));
  N_CHECK(nle::RequireGrayRaster(pSynthesized, u"pSynthesized is invalid", u"pSynthesized",
                                 &target));

  const double eyeDistance =
      std::hypot(pOutputEyes[2] - pOutputEyes[0], pOutputEyes[3] - pOutputEyes[1]);
  const Cylinder cylinder{eyeDistance * radiusCoef, (pOutputEyes[0] + pOutputEyes[2]) / 2,
                          (pOutputEyes[1] + pOutputEyes[3]) / 2};
  const Matrix4 map = CylinderToSource(cylinder, pOutputEyes, pInputEyes, yaw, pitch);
  const double sinYaw = std::sin(yaw), cosYaw = std::cos(yaw);
  nle::Scratch<ColumnTerms> columns;
  N_CHECK(nle::AllocateScratch(target.width, columns));
  for (NUInt x = 0; x < target.width; ++x) {
    columns[x] = TermsOfColumn(cylinder, map, sinYaw, cosYaw, x);
  }

  // The source position is the map applied to (dx, dy, z, 1), summed in
  // that order, with the terms of x and z taken from the column.
  for (NUInt y = 0; y < target.height; ++y) {
    NByte* row = target.Row(y);
    const double dy = y - cylinder.axisY;
    const double uFromY = map[0][1] * dy, vFromY = map[1][1] * dy;
    for (NUInt x = 0; x < target.width; ++x) {
      const ColumnTerms& column = columns[x];
      row[x] = column.visible
                   ? SampleBilinear(source, column.uFromX + uFromY + column.uFromZ + map[0][3],
                                    column.vFromX + vFromY + column.vFromZ + map[1][3])
                   : 0;
    }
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
  if (NFailed(result)) return nle::PassUpFrom(__func__, result);
  return N_OK;
}
