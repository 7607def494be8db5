/*
 * Sets the matcher's default parameters and works out the fields that follow from matching speed
 * and mode. A named speed picks two switches and, through the per-speed tables, the ridge count
 * factors and k; a mode change restores the tolerances and, except for palms, rescales k. Both end
 * in the same derivation, which reads the stored speed and mode, so these must be set before it
 * runs.
 */
#include "finger/parameters/Derivation.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "NFMatcher.h"
#include "finger/parameters/ScannerModes.h"

namespace nmatch::finger {

namespace {

// The neighbourhood and pairing tolerances that every mode starts from.
void RestoreTolerances(EngineParameters& params) {
  params.maxNeighborDistDiff = 15;
  params.maxNeighborAngleDiff = 11;
  params.minutiaCurvatureDiffMax = 30;
  params.minutiaGDiffMax = 40;
  params.neighborMinutiaTypeK = 1126;
  params.maxDistDiff = 14;
  params.maxAngleDiff = 13;
}

// The factors of a speed without a name.
constexpr NInt kNeutralFactor = 1000;

EngineParameters DefaultEngineParameters() {
  EngineParameters params{};
  params.useOld = NFalse;
  params.usePro = NTrue;
  params.useAsm = NTrue;
  params.useMinutiaeParts = NFalse;
  params.minutiaePartRadius = 0;
  RestoreTolerances(params);
  params.useCurvatures = NTrue;
  params.useGs = NTrue;
  params.useNeighborRidgeCounts = NTrue;
  params.useSubRecordQualities = NTrue;
  params.useEerGain = NFalse;
  params.eerGainWeight = 10;
  params.useQuality = NFalse;
  params.qualityK = 1000;
  params.useSubRecord = NTrue;
  params.usedSubRecords = NFM_USED_SUB_RECORDS_NOT_FILTERED_AND_LIGHT_WITH_INVERTED;
  params.subRecordUseMinScore = 20;
  params.subRecordUseMaxScore = 200;
  for (NInt& weight : params.subRecordWeights) weight = 1;
  params.normalizeScore = NTrue;
  params.noSubRecordQualitiesK = 1220;
  params.smallK = 1000;
  params.largeK = 1500;
  params.lightSmallK = 1000;
  params.lightLargeK = 1500;
  return params;
}

}  // namespace

FingerParameters DefaultParameters(bool isPalm) {
  FingerParameters parameters{};
  parameters.enableBlockedParams = NFalse;
  parameters.matchingThreshold = 48;
  parameters.maximalRotation = 128;
  parameters.mode = 0;
  parameters.speedRidgeCountsK[kLowSpeed] = {887, 962, 1050};
  parameters.speedRidgeCountsK[kMediumSpeed] = {847, 944, 1080};
  parameters.speedRidgeCountsK[kHighSpeed] = {929, 1063, 1090};
  parameters.speedK[kLowSpeed] = 1000;
  parameters.speedK[kMediumSpeed] = 1200;
  parameters.speedK[kHighSpeed] = 1000;
  parameters.params = DefaultEngineParameters();
  // Comes last because it reads the tables and mode set above and writes into params, which the
  // assignment before it would overwrite.
  ApplyMatchingSpeed(parameters, N_MATCHING_SPEED_LOW, isPalm);
  return parameters;
}

void DeriveSpeedFactors(FingerParameters& parameters, bool isPalm) {
  RidgeCountFactors factors = {kNeutralFactor, kNeutralFactor, kNeutralFactor};
  NInt speedK = kNeutralFactor;
  const auto take = [&](SpeedIndex speed) {
    factors = parameters.speedRidgeCountsK[speed];
    speedK = parameters.speedK[speed];
  };
  // Any other speed passes none of these tests and keeps the neutral 1000 for all factors.
  if (parameters.matchingSpeed == N_MATCHING_SPEED_LOW) take(kLowSpeed);
  if (parameters.matchingSpeed == N_MATCHING_SPEED_MEDIUM) take(kMediumSpeed);
  if (parameters.matchingSpeed == N_MATCHING_SPEED_HIGH) take(kHighSpeed);
  parameters.params.ridgeCountsK = factors;
  if (isPalm) {
    parameters.params.k = speedK;
  } else {
    // The product of two factors is divided by 1000 to return to their scale, with 500 added to
    // round. A speedK of 1200 and a mode factor of 1100 would give 1320.
    const std::int64_t scaled =
        (std::int64_t{speedK} * ScannerModeFactor(parameters.mode) + 500) / 1000;
    // The product is formed in 64 bits and capped, so that narrowing it cannot wrap a large
    // speedK.
    parameters.params.k = static_cast<NInt>(std::min<std::int64_t>(scaled, INT_MAX));
  }
}

void ApplyMatchingSpeed(FingerParameters& parameters, NInt speed, bool isPalm) {
  // The speed is replaced before it is stored, so a caller who asks for high then finds medium in
  // matchingSpeed, with medium's switches and factors.
  if (!parameters.enableBlockedParams && speed == N_MATCHING_SPEED_HIGH) {
    speed = N_MATCHING_SPEED_MEDIUM;
  }
  parameters.matchingSpeed = speed;
  EngineParameters& params = parameters.params;
  // A speed outside these three leaves both switches as they were.
  if (speed == N_MATCHING_SPEED_LOW) {
    params.useFourNeighbors = NFalse;
    params.matchMinutiaeWithSameTypeOnly = NFalse;
  } else if (speed == N_MATCHING_SPEED_MEDIUM) {
    params.useFourNeighbors = NFalse;
    params.matchMinutiaeWithSameTypeOnly = NTrue;
  } else if (speed == N_MATCHING_SPEED_HIGH) {
    params.useFourNeighbors = NTrue;
    params.matchMinutiaeWithSameTypeOnly = NTrue;
  }
  DeriveSpeedFactors(parameters, isPalm);
}

void ApplyMode(FingerParameters& parameters, NUInt mode, bool isPalm) {
  parameters.mode = mode;
  // Tolerances the caller has changed are lost here, even when the mode stays the same; the speed
  // and its switches are kept.
  RestoreTolerances(parameters.params);
  DeriveSpeedFactors(parameters, isPalm);
}

}  // namespace nmatch::finger
