// The arithmetic of one weak classifier in a window, shared by the generic
// evaluator and the compiled ones so that both decide alike: 32-bit corner
// differences of the integral image and one unsigned compare for the
// interval. Always inlined: they are the bodies of the hottest loops.
#pragma once

#include <cmath>

#include "face/detect/cascade/CascadeClassifier.h"

namespace nle {

// Integral entries wrap modulo 2^32, so the corner difference is taken in the
// same arithmetic: exact for any rectangle whose sum fits 31 bits. Corners
// are top-left, top-right, bottom-left, bottom-right.
[[gnu::always_inline]] inline NUInt RectangleSum(const NleIntegralEntry* window,
                                                 const NInt* corners) {
  return window[corners[0]] - window[corners[1]] - window[corners[2]] + window[corners[3]];
}

// The difference of the two region means. Each mean has the magnitude of a
// pixel (a wrapped sum belongs to a region of over 8 million pixels), so the
// difference cannot overflow.
[[gnu::always_inline]] inline NInt MeanDifference(NUInt positive, NUInt negative, NInt areaA,
                                                  NInt areaB) {
  return static_cast<NInt>(positive) / areaA - static_cast<NInt>(negative) / areaB;
}

// sum / area, truncated toward zero, from the area's reciprocal r = 1 / area
// (area 1 .. 2^31 - 1): (sum + 0.5 sign(sum)) x r in double. Moved half a
// unit away from zero, the exact quotient lies at least 0.5 / area from the
// integers on both sides, while the two roundings (of r and of the product)
// move it by less than 2^-51 x 2^31 / area; so truncation gives the integer
// quotient, also where it is exact.
[[gnu::always_inline]] inline NInt QuotientByReciprocal(NInt sum, double reciprocal) {
  const double value = sum;
  return static_cast<NInt>((value + std::copysign(0.5, value)) * reciprocal);
}

// MeanDifference by the areas' reciprocals: the same value without division.
[[gnu::always_inline]] inline NInt MeanDifference(NUInt positive, NUInt negative,
                                                  const NleAreaReciprocals& reciprocals) {
  return QuotientByReciprocal(static_cast<NInt>(positive), reciprocals.A) -
         QuotientByReciprocal(static_cast<NInt>(negative), reciprocals.B);
}

// InsideValue when Low <= value <= Low + Width, counted modulo 2^32. Chosen
// by a mask rather than a branch: the decisions of a window follow no pattern
// that a branch predictor could learn.
[[gnu::always_inline]] inline NUInt Decision(NInt value, NInt low, NUInt width, NUInt inside,
                                             NUInt outside) {
  const NUInt isInside = static_cast<NUInt>(value) - static_cast<NUInt>(low) <= width;
  const NUInt insideMask = 0u - isInside;
  return (inside & insideMask) | (outside & ~insideMask);
}

[[gnu::always_inline]] inline NUInt Decision(const NleHiddenFeature& hidden, NInt value) {
  return Decision(value, hidden.Low, hidden.Width, hidden.InsideValue, hidden.OutsideValue);
}

}  // namespace nle
