#include "face/FaceScoring.h"

#include <algorithm>
#include <array>

#include "bits/EqualBits.h"
#include "frame/ScoreThreshold.h"

namespace nmatch {

namespace {

constexpr NInt kMaxCorrectedCount = 25;

using CorrectionTable = std::array<std::array<double, kMaxCorrectedCount>, kMaxCorrectedCount>;

// What the normalised score gains, by gallery and probe subrecord count:
// one subrecord against one a little, the counts 5, 9 and 25 against each
// other a little less, 25 against 25 less still.
constexpr CorrectionTable MakeCorrections() {
  CorrectionTable table{};
  table[0][0] = 0.015;
  for (const NInt gallery : {5, 9, 25}) {
    for (const NInt probe : {5, 9, 25}) table[gallery - 1][probe - 1] = -0.03;
  }
  table[24][24] = -0.055;
  return table;
}

constexpr CorrectionTable kCorrections = MakeCorrections();

double CountCorrection(NInt galleryCount, NInt probeCount) {
  const auto corrected = [](NInt count) { return count >= 1 && count <= kMaxCorrectedCount; };
  if (!corrected(galleryCount) || !corrected(probeCount)) return 0.0;
  return kCorrections[galleryCount - 1][probeCount - 1];
}

}  // namespace

std::uint64_t BestEqualBits(const FaceSubrecords& probe, const FaceSubrecords& gallery,
                            std::size_t subrecordSize, const FaceGate& gate) {
  const std::uint64_t stopBelow =
      NLong{probe.count} + gallery.count > gate.count ? static_cast<std::uint64_t>(gate.bits) : 0;
  std::uint64_t best = 0;
  for (NInt i = 0; i < probe.count; ++i) {
    for (NInt j = 0; j < gallery.count; ++j) {
      best = std::max(best, CountEqualBits(probe.blocks[i], gallery.blocks[j], subrecordSize));
      if (best < stopBelow) return best;
    }
  }
  return best;
}

double FaceScore(std::uint64_t bestEqualBits, std::size_t subrecordSize, NInt probeCount,
                 NInt galleryCount, const FaceNormalisation& normalisation,
                 double matchingThreshold) {
  // Vectors of no bits have no fraction of equal ones; they score 0 rather
  // than 0 / 0, which no threshold would catch.
  if (subrecordSize == 0) return 0.0;
  const double fraction =
      static_cast<double>(bestEqualBits) / (8.0 * static_cast<double>(subrecordSize));
  if (!normalisation.use) {
    const double threshold = matchingThreshold / normalisation.scale + normalisation.scoreLow;
    return fraction < threshold ? 0.0 : fraction;
  }
  const double normalised = (fraction - normalisation.scoreLow) * normalisation.scale +
                            CountCorrection(galleryCount, probeCount);
  return Thresholded(std::min(normalised, 1.0), matchingThreshold);
}

}  // namespace nmatch
