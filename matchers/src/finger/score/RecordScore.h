// The record score from the scores of the compared subrecord pairs, and the
// band of primary scores within which the other subrecords are compared.
#pragma once

#include "NDefs.h"
#include "finger/parameters/FingerParameters.h"

namespace nmatch::finger {

// Scores below low or above high settle the comparison after its first
// subrecord pair.
struct ScoreBand {
  NInt low;
  NInt high;
};

// SubRecordUseMinScore and SubRecordUseMaxScore; without score
// normalisation they are taken to the unnormalised scale (value x 1000 / K,
// rounded). A K of 0 or below, or a negative bound, becomes INT_MAX.
ScoreBand SubRecordScoreBand(const EngineParameters& parameters);

inline bool IsWithin(const ScoreBand& band, NInt score) {
  return score >= band.low && score <= band.high;
}

// The weighted subrecord scores of one record comparison. Six products of
// two int32 values can pass the int64 range.
struct WeightedScores {
  __int128 sum;
  __int128 weights;
};

// The record qualities are those of the two records (255 unknown);
// scoreFactor is the plan's. At least 0; the threshold is not applied.
NInt RecordScore(const WeightedScores& scores, const EngineParameters& parameters,
                 NInt probeQuality, NInt galleryQuality, NInt scoreFactor);

}  // namespace nmatch::finger
