// The radius functions, the fixed angle tables and the stretch of the
// contour model.
#include <cmath>
#include <numbers>

#include "iris/contours/ContourModel.h"

const NeeAngleTables& NeeContourAngleTables() {
  static const NeeAngleTables tables = [] {
    NeeAngleTables built{};
    for (NInt i = 0; i < kNeeContourAngles; ++i) {
      const double angle = i * 2 * std::numbers::pi / kNeeContourAngles;
      built.sines[i] = static_cast<float>(std::sin(angle));
      built.cosines[i] = static_cast<float>(std::cos(angle));
    }
    return built;
  }();
  return tables;
}

float NeeFourierRadius(const float* coefficients, float theta) {
  float radius = coefficients[0];
  for (NInt k = 1; k <= kNeeContourHarmonics; ++k) {
    const float angle = static_cast<float>(k) * theta;
    radius += coefficients[k] * std::sin(angle) +
              coefficients[kNeeContourHarmonics + k] * std::cos(angle);
  }
  return radius;
}

float NeeFourierRadiusIndexed(const float* coefficients, NInt angleIndex) {
  const NeeAngleTables& tables = NeeContourAngleTables();
  float radius = coefficients[0];
  for (NInt k = 1; k <= kNeeContourHarmonics; ++k) {
    const NInt index = (k * angleIndex) % kNeeContourAngles;
    radius += coefficients[k] * tables.sines[index] +
              coefficients[kNeeContourHarmonics + k] * tables.cosines[index];
  }
  return radius;
}

namespace {

// (dx, dy) + amount * ((dx, dy) . v) v with v = (cos phi, sin phi).
void AlongDirection(const float* model, double amount, double* dx, double* dy) {
  const double vx = std::cos(double{model[kNeeStretchDirection]});
  const double vy = std::sin(double{model[kNeeStretchDirection]});
  const double along = amount * (*dx * vx + *dy * vy);
  *dx += along * vx;
  *dy += along * vy;
}

}  // namespace

void NeeStretchOffset(const float* model, double* dx, double* dy) {
  AlongDirection(model, model[kNeeStretchAmount], dx, dy);
}

void NeeUnstretchOffset(const float* model, double* dx, double* dy) {
  const double s = model[kNeeStretchAmount];
  AlongDirection(model, -s / (1 + s), dx, dy);
}
