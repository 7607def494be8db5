// The parameter values of the finger and palm record matcher, laid out as
// the parameter table places them: the top-level settings, then the block of
// the group "Params" with the engine settings.
#pragma once

#include "NDefs.h"

namespace nmatch::finger {

// The speeds in the order of their factor parameters.
enum SpeedIndex { kLowSpeed, kMediumSpeed, kHighSpeed, kSpeedCount };

// The ridge-count factors of one speed, in the order of their ids.
struct RidgeCountFactors {
  NInt none;
  NInt fourNeighbors;
  NInt eightNeighbors;
};

// The weight of a compared subrecord pair, by the probe subrecord's place
// (primary, Inverted, NotFiltered, NotFilteredInverted, Light,
// LightInverted).
inline constexpr int kSubRecordCount = 6;

struct EngineParameters {
  NBool useOld;
  NBool usePro;
  NBool useAsm;
  NBool useMinutiaeParts;
  NInt minutiaePartRadius;
  NInt maxNeighborDistDiff;
  NByte maxNeighborAngleDiff;
  NByte minutiaCurvatureDiffMax;
  NByte minutiaGDiffMax;
  NInt neighborMinutiaTypeK;
  NInt maxDistDiff;
  NByte maxAngleDiff;
  NInt k;
  NBool useFourNeighbors;
  NBool matchMinutiaeWithSameTypeOnly;
  NBool useCurvatures;
  NBool useGs;
  NBool useNeighborRidgeCounts;
  NBool useSubRecordQualities;
  NBool useEerGain;
  NInt eerGainWeight;
  NBool useQuality;
  NInt qualityK;
  NBool useSubRecord;
  NInt usedSubRecords;
  NInt subRecordUseMinScore;
  NInt subRecordUseMaxScore;
  NInt subRecordWeights[kSubRecordCount];
  NBool normalizeScore;
  NInt noSubRecordQualitiesK;
  RidgeCountFactors ridgeCountsK;
  NInt smallK;
  NInt largeK;
  NInt lightSmallK;
  NInt lightLargeK;
};

struct FingerParameters {
  NBool enableBlockedParams;
  NInt matchingThreshold;
  NByte maximalRotation;
  NInt matchingSpeed;
  NUInt mode;
  RidgeCountFactors speedRidgeCountsK[kSpeedCount];
  NInt speedK[kSpeedCount];
  EngineParameters params;
};

}  // namespace nmatch::finger
