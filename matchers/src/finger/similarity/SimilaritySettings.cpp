/*
 * Turns finger parameters into similarity settings by copying the tolerances, dividing fixed-point
 * units by tolerance volumes to get the slot weights, and choosing the scalar or SSE2 form.
 */
#include "finger/similarity/SimilaritySettings.h"

namespace nmatch::finger {

namespace {

// x / y rounded half up, both positive.
std::int64_t RoundedQuotient(std::int64_t x, std::int64_t y) { return (2 * x + y) / (2 * y); }

}  // namespace

SimilaritySettings MakeSimilaritySettings(const FingerParameters& parameters, bool vectorAllowed) {
  const EngineParameters& p = parameters.params;
  SimilaritySettings settings{};
  settings.slotCount = p.useFourNeighbors ? 4 : 8;
  settings.maxNeighborDistDiff = p.maxNeighborDistDiff;
  settings.maxNeighborAngleDiff = p.maxNeighborAngleDiff;
  settings.curvatureDiffMax = p.minutiaCurvatureDiffMax;
  settings.gDiffMax = p.minutiaGDiffMax;
  settings.maximalRotation = parameters.maximalRotation;
  settings.sameTypeOnly = p.matchMinutiaeWithSameTypeOnly != 0;

  // Four slots count twice, so that both neighbourhood sizes score alike.
  const std::int64_t k = settings.slotCount == 4 ? 2 : 1;
  // Both divisors below contain this product, so neither maximum may be 0.
  const std::int64_t terms = std::int64_t{p.minutiaCurvatureDiffMax} * p.minutiaGDiffMax;
  const std::int64_t distanceVolume = (std::int64_t{p.maxNeighborDistDiff} + 1) * terms;
  const std::int64_t angleVolume = (std::int64_t{p.maxNeighborAngleDiff} + 1) * terms;
  // With eight slots, a distance tolerance of 9 and terms of 1, the distance weight is 20971520 /
  // 10 = 2097152; a slot with no difference has closeness 10 and so regains the full 20 * 2^20.
  const std::int64_t slotUnit = k * 20 * (std::int64_t{1} << 20);
  // 20480 is 20 * 2^20 / 1024, so a NeighborMinutiaTypeK of 1024 makes both units equal.
  const std::int64_t typedUnit = k * 20480 * std::int64_t{p.neighborMinutiaTypeK};
  settings.weights = {
      RoundedQuotient(slotUnit, distanceVolume), RoundedQuotient(slotUnit, angleVolume),
      RoundedQuotient(typedUnit, distanceVolume), RoundedQuotient(typedUnit, angleVolume)};
  settings.vectorForm =
      vectorAllowed && p.usePro && !p.useOld && p.maxNeighborDistDiff <= kVectorMaxNeighborDistDiff;
  return settings;
}

}  // namespace nmatch::finger
