// The boundary contours: two closed curves around one centre, each a radius
// function of the angle written as a Fourier series, both stretched together
// along one direction. The model is 74 floats, stored as the record's
// contour block. Angles: x right, y down, 90 degrees at the top.
#pragma once

#include "NDefs.h"

namespace nee {

inline constexpr NInt kNeeContourHarmonics = 16;
inline constexpr NInt kNeeContourModelSize = 74;
// Index of each part of the model.
inline constexpr NInt kNeeCentreX = 0;
inline constexpr NInt kNeeCentreY = 1;
// Each contour: base radius, then 16 sine and 16 cosine coefficients.
inline constexpr NInt kNeeInnerContour = 2;
inline constexpr NInt kNeeOuterContour = 35;
inline constexpr NInt kNeeStretchDirection = 68;
inline constexpr NInt kNeeStretchAmount = 69;
inline constexpr NInt kNeeWorkingHeight = 72;

// The fit samples the contours at 256 fixed angles i * 2 pi / 256.
inline constexpr NInt kNeeContourAngles = 256;

struct NeeAngleTables {
  float sines[kNeeContourAngles];
  float cosines[kNeeContourAngles];
};

// Built once on first use and only read afterwards, so fits on different
// threads share them without a race.
const NeeAngleTables& NeeContourAngleTables();

// r(theta) = c0 + sum over k of (a_k sin k theta + b_k cos k theta), for the
// contour whose base radius is coefficients[0].
float NeeFourierRadius(const float* coefficients, float theta);
float NeeFourierRadiusIndexed(const float* coefficients, NInt angleIndex);

// The model's stretch: its direction as a unit vector and its amount, taken
// once per model so that the offsets of its many points cost no sines.
struct NeeStretch {
  double vx;
  double vy;
  double amount;
};

NeeStretch NeeStretchOf(const float* model);

// A contour offset stretched by the model's stretch, and a pixel's offset
// from the centre with the stretch undone.
void NeeStretchOffset(const NeeStretch& stretch, double* dx, double* dy);
void NeeUnstretchOffset(const NeeStretch& stretch, double* dx, double* dy);

}  // namespace nee
