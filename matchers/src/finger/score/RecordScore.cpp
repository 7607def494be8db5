/*
 * Combines weighted subrecord scores into one record score and gives the band that the first score
 * is tested against. RecordScore applies the quality factor to the weighted sum, divides by the
 * weights, and scales by the plan's factor only when scores are normalised. SubRecordScoreBand
 * follows the same switch, so that its bounds are on the scale of the scores SubRecordScore
 * returns.
 */
#include "finger/score/RecordScore.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace nmatch::finger {

namespace {

// Record qualities are taken at least this high.
constexpr double kLowestQuality = 51;

NInt Saturated(__int128 value) {
  if (value < 0) return 0;
  return value > INT_MAX ? INT_MAX : static_cast<NInt>(value);
}

// Undoes the per-mille factor K: a value of 48 with k = 500 gives (500 + 96000) / 1000 = 96.
NInt Unnormalised(NInt value, std::int64_t k) {
  if (k <= 0) return INT_MAX;
  const std::int64_t scaled = (k + 2000 * std::int64_t{value}) / (2 * k);
  return scaled < 0 ? INT_MAX : static_cast<NInt>(std::min<std::int64_t>(scaled, INT_MAX));
}

}  // namespace

ScoreBand SubRecordScoreBand(const EngineParameters& parameters) {
  if (parameters.normalizeScore) {
    return {parameters.subRecordUseMinScore, parameters.subRecordUseMaxScore};
  }
  return {Unnormalised(parameters.subRecordUseMinScore, parameters.k),
          Unnormalised(parameters.subRecordUseMaxScore, parameters.k)};
}

NInt RecordScore(const WeightedScores& scores, const EngineParameters& parameters,
                 NInt probeQuality, NInt galleryQuality, NInt scoreFactor) {
  // No weight means nothing was compared, and the division below would be by zero.
  if (scores.weights == 0) return 0;
  __int128 sum = scores.sum;
  if (parameters.useQuality) {
    const double probe = std::max<double>(probeQuality, kLowestQuality);
    const double gallery = std::max<double>(galleryQuality, kLowestQuality);
    // Two qualities of 255, the unknown value included, give a factor of 1; two of 51 or less give
    // 1 + qualityK / 1000.
    const double factor =
        (255 / std::sqrt(probe * gallery) - 1) * 0.25 * parameters.qualityK / 1000 + 1;
    // The factor is at most about 1.25 x QualityK / 1000 + 1, so the
    // product stays far inside the 128-bit range.
    sum = static_cast<__int128>(factor * static_cast<double>(sum) + 0.5);
  }
  // The weighted mean with halves rounded up: sum 7 and weights 2 give 16 / 4 = 4.
  NInt score = Saturated((scores.weights + 2 * sum) / (2 * scores.weights));
  if (parameters.normalizeScore) {
    score = Saturated((std::int64_t{score} * scoreFactor + 500) / 1000);
  }
  return score;
}

}  // namespace nmatch::finger
