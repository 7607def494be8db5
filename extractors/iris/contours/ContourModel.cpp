// The radius functions, the fixed angle tables and the stretch of the
// contour model.
#include <cmath>
#include <numbers>

#include "iris/contours/ContourModel.h"

namespace nee {

// Evaluates the contour model: a radius from a contour's Fourier coefficients, either at a free
// angle in radians or at one of the fixed table angles, and the stretch applied to offsets from
// the centre. The indexed radius reads sines and cosines from one shared table instead of
// computing them. The stretch is first taken from the model as a unit vector and an amount, then
// applied to or removed from offsets in place.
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
    // The product can pass a whole turn, so it is wrapped: k = 16 and index 20 give 320, hence
    // entry 64.
    const NInt index = (k * angleIndex) % kNeeContourAngles;
    radius += coefficients[k] * tables.sines[index] +
              coefficients[kNeeContourHarmonics + k] * tables.cosines[index];
  }
  return radius;
}

namespace {

// (dx, dy) + amount * ((dx, dy) . v) v with v = (cos phi, sin phi).
void AlongDirection(const NeeStretch& stretch, double amount, double* dx, double* dy) {
  // Taken before either component changes, since both updates need the original offset.
  const double along = amount * (*dx * stretch.vx + *dy * stretch.vy);
  *dx += along * stretch.vx;
  *dy += along * stretch.vy;
}

}  // namespace

NeeStretch NeeStretchOf(const float* model) {
  // In radians along the image's own axes, so a positive direction turns towards larger y.
  const double direction = model[kNeeStretchDirection];
  return {std::cos(direction), std::sin(direction), model[kNeeStretchAmount]};
}

void NeeStretchOffset(const NeeStretch& stretch, double* dx, double* dy) {
  AlongDirection(stretch, stretch.amount, dx, dy);
}

void NeeUnstretchOffset(const NeeStretch& stretch, double* dx, double* dy) {
  // Stretching multiplies the component along v by 1 + s, and this amount multiplies it by 1 / (1
  // + s). For s = 0.25 the amount is -0.2, and 1.25 * 0.8 = 1. An amount of -1 cannot be undone.
  AlongDirection(stretch, -stretch.amount / (1 + stretch.amount), dx, dy);
}

}  // namespace nee
