// The score of one compared subrecord pair, from the support of its
// consistent pairs normalised by the two minutia counts.
#pragma once

#include <cstdint>

#include "NDefs.h"
#include "finger/parameters/FingerParameters.h"

namespace nmatch::finger {

struct SubRecordMeasures {
  // The consistency support and the sum of the positive similarities the
  // first pairing met.
  std::int64_t support;
  std::int64_t totalSimilarity;
  NInt probeMinutiae;
  NInt galleryMinutiae;
  // 255 when unknown.
  NInt probeQuality;
  NInt galleryQuality;
};

struct ScoreSettings {
  bool useEerGain;
  NInt eerGainWeight;
  bool normalise;
  NInt noQualitiesK;
  // The ridge-count factor chosen for the two records.
  NInt ridgeCountsK;
  NInt k;
};

// ridgeCountsK is the record pair's; see RidgeCountsFactor.
ScoreSettings MakeScoreSettings(const EngineParameters& parameters, NInt ridgeCountsK);

// The ridge-count factor for two records by the ridge-count types they were
// stored with: the factor without ridge counts unless both have them and
// they are used, then the four-neighbour factor when either record has four
// neighbours, else the eight-neighbour one.
NInt RidgeCountsFactor(const EngineParameters& parameters, NInt probeStoredType,
                       NInt galleryStoredType);

// At least 0.
//
// With UseEerGain the gain term E = sqrt(T) x EerGainWeight is normalised
// by the subrecords' size, times 100 / (dp x dg) once dp x dg reaches 100,
// as the support is normalised by dp^2 and dg^2: the total similarity T
// grows with the number of minutia pairs met, and unscaled it would
// outweigh the support of large subrecords. The factor applies to E alone;
// the support term m is already normalised.
NInt SubRecordScore(const SubRecordMeasures& measures, const ScoreSettings& settings);

}  // namespace nmatch::finger
