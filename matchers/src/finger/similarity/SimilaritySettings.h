// What the local similarity of two minutiae depends on, fixed for one
// identification: the tolerances, the minutia terms and the fixed-point slot
// weights of the current pipeline.
#pragma once

#include <cstdint>

#include "NDefs.h"
#include "finger/parameters/FingerParameters.h"

namespace nmatch::finger {

// The weights of one unit of closeness, fixed point at 2^20: a perfectly
// agreeing slot term (with both minutia terms whole) is worth 20, 40 at
// four slots; typed slots NeighborMinutiaTypeK / 1024 times as much.
struct SlotWeights {
  std::int64_t distance;
  std::int64_t angle;
  std::int64_t typedDistance;
  std::int64_t typedAngle;
};

struct SimilaritySettings {
  // 4 or 8.
  NInt slotCount;
  NInt maxNeighborDistDiff;
  NInt maxNeighborAngleDiff;
  // Both at least 1.
  NInt curvatureDiffMax;
  NInt gDiffMax;
  // 128 or more: no limit.
  NInt maximalRotation;
  bool sameTypeOnly;
  SlotWeights weights;
  // The SSE2 form computes the matrix.
  bool vectorForm;
};

// The largest MaxNeighborDistDiff for which the SSE2 form's 16-bit lanes
// hold every closeness value (MaxNeighborDistDiff + 1) and the vector form
// gives the scalar form's results; beyond it the scalar form runs.
inline constexpr NInt kVectorMaxNeighborDistDiff = 32766;

// vectorAllowed: UseAsm is on and the processor runs SSE2.
SimilaritySettings MakeSimilaritySettings(const FingerParameters& parameters, bool vectorAllowed);

// The curvature or G term of a pair: the largest allowed difference less the
// difference, or the whole allowance when either value is unknown (255).
inline NInt MinutiaTerm(NInt allowance, NInt probeValue, NInt galleryValue) {
  constexpr NInt kUnknown = 255;
  if (probeValue == kUnknown || galleryValue == kUnknown) return allowance;
  const NInt difference = probeValue - galleryValue;
  return allowance - (difference < 0 ? -difference : difference);
}

// A direction difference folded to 0 to 128.
inline NInt FoldedDirection(NInt difference) {
  const NInt d = difference & 0xFF;
  return d > 128 ? 256 - d : d;
}

}  // namespace nmatch::finger
