// Where the fit samples the contours: the point of one boundary at one table
// angle, and whether the maps there can be read.
#pragma once

#include <cmath>

#include "iris/contours/ContourFit.h"

namespace nee {

struct ContourPoint {
  double offsetX;  // unstretched offset from the centre
  double offsetY;
  float x;
  float y;
};

inline ContourPoint PointAt(const float* model, const NeeStretch& stretch, NInt contour,
                            NInt angleIndex) {
  const NeeAngleTables& tables = NeeContourAngleTables();
  const double r = NeeFourierRadiusIndexed(model + contour, angleIndex);
  const double offsetX = r * tables.cosines[angleIndex];
  const double offsetY = -r * tables.sines[angleIndex];
  double dx = offsetX;
  double dy = offsetY;
  NeeStretchOffset(stretch, &dx, &dy);
  return {offsetX, offsetY, static_cast<float>(model[kNeeCentreX] + dx),
          static_cast<float>(model[kNeeCentreY] + dy)};
}

// Inside the margin and off every masked pixel of the bilinear square.
inline bool Readable(const ContourPoint& point, const NeeContourMaps& maps, NInt margin) {
  if (!(point.y >= static_cast<float>(margin)) || !(point.x >= static_cast<float>(margin)) ||
      point.y + static_cast<float>(margin) >= static_cast<float>(maps.height) ||
      point.x + static_cast<float>(margin) >= static_cast<float>(maps.width)) {
    return false;
  }
  const auto x0 = static_cast<NInt>(std::floor(point.x));
  const auto y0 = static_cast<NInt>(std::floor(point.y));
  const NByte* row = maps.mask + static_cast<std::size_t>(y0) * maps.width + x0;
  return row[0] == 0 && row[1] == 0 && row[maps.width] == 0 && row[maps.width + 1] == 0;
}

// The alignment of the gradient with the contour's outward normal
// (cos theta, -sin theta): 2 when they agree, 0 when opposed.
inline float Alignment(const float* gx, const float* gy, NInt width, float x, float y,
                       NInt angleIndex) {
  const NeeAngleTables& tables = NeeContourAngleTables();
  return 1 + NeeSampleBilinear(gx, width, x, y) * tables.cosines[angleIndex] -
         NeeSampleBilinear(gy, width, x, y) * tables.sines[angleIndex];
}

// value^exponent for the levels' whole exponents (1 to 8) by repeated
// squaring: a general power per sample would dominate the fit.
inline double WholePower(double value, NInt exponent) {
  double result = 1;
  for (double factor = value; exponent > 0; exponent >>= 1, factor *= factor) {
    if ((exponent & 1) != 0) result *= factor;
  }
  return result;
}

}  // namespace nee
