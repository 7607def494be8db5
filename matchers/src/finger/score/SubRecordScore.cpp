/*
 * Turns the support of one subrecord pair into a score. The two minutia counts are weighted by
 * quality when both qualities are known, and the support is normalised by each count squared. The
 * two results are merged by a power of their product, optionally averaged with the gain term, and
 * finally scaled by three per-mille factors when normalisation is on.
 */
#include "finger/score/SubRecordScore.h"

#include <climits>
#include <cmath>

namespace nmatch::finger {

namespace {

constexpr NInt kUnknownQuality = 255;
// Minutia counts up to this are too small to normalise the support by.
constexpr std::int64_t kSmallCount = 9;

// The support per 100 squared minutiae.
std::int64_t PerSquaredCount(std::int64_t support, std::int64_t count) {
  // A count of 10 scales by exactly 1, so there is no jump above the limit; a count of 20 leaves a
  // quarter of the support.
  if (count <= kSmallCount) return support;
  return static_cast<std::int64_t>(static_cast<__int128>(support) * 100 / (count * count));
}

// The count weighted by the subrecord's quality, rounded.
std::int64_t QualityWeighted(std::int64_t count, std::int64_t quality) {
  // Quality 255 leaves the count unchanged, and quality 128 turns 40 minutiae into 20.
  return (2 * quality * count + 255) / 510;
}

// (value x factor + 500) / 1000, the rounding of every per-mille factor.
std::int64_t PerMille(std::int64_t value, std::int64_t factor) {
  return (value * factor + 500) / 1000;
}

NInt Saturated(std::int64_t value) {
  if (value < 0) return 0;
  return value > INT_MAX ? INT_MAX : static_cast<NInt>(value);
}

}  // namespace

ScoreSettings MakeScoreSettings(const EngineParameters& parameters, NInt ridgeCountsK) {
  // The values are matched to the fields by position, and several share a type, so a reordered
  // field would compile and silently swap factors.
  return {parameters.useEerGain != 0,
          parameters.eerGainWeight,
          parameters.normalizeScore != 0,
          parameters.noSubRecordQualitiesK,
          ridgeCountsK,
          parameters.k};
}

NInt RidgeCountsFactor(const EngineParameters& parameters, NInt probeStoredType,
                       NInt galleryStoredType) {
  if (!parameters.useNeighborRidgeCounts || probeStoredType == 0 || galleryStoredType == 0) {
    return parameters.ridgeCountsK.none;
  }
  // Stored types 1 and 5 are the four-neighbour ones, and one such record is enough to choose that
  // factor.
  const auto isFour = [](NInt type) { return type == 1 || type == 5; };
  return isFour(probeStoredType) || isFour(galleryStoredType)
             ? parameters.ridgeCountsK.fourNeighbors
             : parameters.ridgeCountsK.eightNeighbors;
}

NInt SubRecordScore(const SubRecordMeasures& measures, const ScoreSettings& settings) {
  // One unknown quality leaves both counts unweighted, so that both sides are measured alike.
  const bool qualitiesKnown =
      measures.probeQuality != kUnknownQuality && measures.galleryQuality != kUnknownQuality;
  std::int64_t probeCount = measures.probeMinutiae;
  std::int64_t galleryCount = measures.galleryMinutiae;
  if (qualitiesKnown) {
    probeCount = QualityWeighted(probeCount, measures.probeQuality);
    galleryCount = QualityWeighted(galleryCount, measures.galleryQuality);
  }
  const double a = static_cast<double>(PerSquaredCount(measures.support, probeCount));
  const double b = static_cast<double>(PerSquaredCount(measures.support, galleryCount));
  // Support 1000 with 20 and 40 minutiae gives a = 250 and b = 62, and m is about 18.6, cut to 18.
  const double m = std::pow(a * b, 0.3) + 0.5;

  // Every step is held to the int32 range, so that no product wraps.
  NInt score = Saturated(static_cast<std::int64_t>(m));
  if (settings.useEerGain) {
    double gain = std::sqrt(static_cast<double>(measures.totalSimilarity)) * settings.eerGainWeight;
    const std::int64_t pairs = probeCount * galleryCount;
    // Below 100 the gain stays unscaled, which also keeps a product of 0 out of the division. With
    // a gain of 200 and 20 x 40 minutiae it becomes 25, and averaged with 18 it gives 22.
    if (pairs >= 100) gain = gain * 100 / static_cast<double>(pairs);
    score = Saturated((static_cast<std::int64_t>(gain) + score + 1) / 2);
  }
  if (settings.normalise) {
    const NInt qualityK = qualitiesKnown ? 1000 : settings.noQualitiesK;
    // Each factor is rounded and saturated before the next, so changing their order can change the
    // score.
    score = Saturated(PerMille(score, qualityK));
    score = Saturated(PerMille(score, settings.ridgeCountsK));
    score = Saturated(PerMille(score, settings.k));
  }
  return score;
}

}  // namespace nmatch::finger
