// The older pipeline: the unwindowed local similarity, a first pairing that
// votes for the rotation between the subrecords, a second pairing among the
// candidates near that rotation, contested pairs weakened, then the
// consistency check and a final pairing on its support.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "finger/pairing/MutualBest.h"
#include "finger/pairing/SubRecordComparison.h"
#include "finger/similarity/OlderSimilarity.h"
#include "finger/similarity/SimilaritySettings.h"

namespace nmatch::finger {

namespace {

constexpr NInt kBins = 256;
// The smoothing weights of bins 0 to 4 away.
constexpr std::int64_t kSmoothing[] = {5, 4, 3, 2, 1};
// Candidates may turn this far from the voted rotation.
constexpr NInt kRotationTolerance = 24;

NInt RotationOf(const NFMinutia& probe, const NFMinutia& gallery) {
  return (probe.Angle - gallery.Angle) & 0xFF;
}

// The first bin with the largest smoothed sum of the pairs' weights.
NInt VotedRotation(const PairingScratch& scratch, const NFMinutia* probe,
                   const NFMinutia* gallery) {
  std::int64_t votes[kBins] = {};
  for (NInt i = 0; i < scratch.pairCount; ++i) {
    const MinutiaPair& pair = scratch.pairs.Data[i];
    votes[RotationOf(probe[pair.probe], gallery[pair.gallery])] += pair.weight;
  }
  NInt best = 0;
  std::int64_t bestVotes = -1;
  for (NInt bin = 0; bin < kBins; ++bin) {
    std::int64_t smoothed = kSmoothing[0] * votes[bin];
    for (NInt away = 1; away < static_cast<NInt>(std::size(kSmoothing)); ++away) {
      smoothed += kSmoothing[away] * (votes[(bin + away) & 0xFF] + votes[(bin - away) & 0xFF]);
    }
    if (smoothed > bestVotes) {
      bestVotes = smoothed;
      best = bin;
    }
  }
  return best;
}

void KeepNearRotation(const MatrixView& matrix, NInt rows, NInt columns, const NFMinutia* probe,
                      const NFMinutia* gallery, NInt rotation) {
  for (NInt r = 0; r < rows; ++r) {
    for (NInt c = 0; c < columns; ++c) {
      if (FoldedDirection(RotationOf(probe[c], gallery[r]) - rotation) > kRotationTolerance) {
        matrix.At(r, c) = 0;
      }
    }
  }
}

// A pair that is not at least twice as strong as its strongest competitor
// in its row or column loses that competitor's value.
void WeakenContested(const MatrixView& matrix, NInt rows, NInt columns, PairingScratch& scratch) {
  for (NInt i = 0; i < scratch.pairCount; ++i) {
    MinutiaPair& pair = scratch.pairs.Data[i];
    NInt competitor = 0;
    for (NInt c = 0; c < columns; ++c) {
      if (c != pair.probe) competitor = std::max(competitor, matrix.At(pair.gallery, c));
    }
    for (NInt r = 0; r < rows; ++r) {
      if (r != pair.gallery) competitor = std::max(competitor, matrix.At(r, pair.probe));
    }
    if (pair.weight < 2 * std::int64_t{competitor}) pair.weight -= competitor;
  }
}

}  // namespace

SubRecordFindings CompareOlder(EngineState& state, const PreparedSubRecord& probe,
                               const PreparedSubRecord& gallery) {
  const IdentificationSettings& settings = state.settings;
  PairingScratch& scratch = state.pairing;
  const NFMinutia* probeMinutiae = probe.subRecord->Minutiae.Items;
  const NFMinutia* galleryMinutiae = gallery.subRecord->Minutiae.Items;
  const AllIndexes rows = {gallery.count};
  const AllIndexes columns = {probe.count};

  const MatrixView similarity = ClearedSimilarity(state, probe.count, gallery.count);
  FillOlderSimilarity(probe, gallery, settings.similarity, similarity.entries);
  SubRecordFindings findings{};
  findings.totalSimilarity = PairMutualBest(similarity, rows, columns, scratch);
  const NInt rotation = VotedRotation(scratch, probeMinutiae, galleryMinutiae);
  KeepNearRotation(similarity, gallery.count, probe.count, probeMinutiae, galleryMinutiae,
                   rotation);
  PairMutualBest(similarity, rows, columns, scratch);
  WeakenContested(similarity, gallery.count, probe.count, scratch);

  const MatrixView support = ClearedSupport(state, probe.count, gallery.count);
  const Consistency consistency =
      CheckConsistency(scratch.pairs.Data, scratch.pairCount, probeMinutiae, galleryMinutiae,
                       settings.consistency, &support);
  findings.support = consistency.support;
  findings.consistentPairs = consistency.combinations;
  PairMutualBest(support, rows, columns, scratch);
  return findings;
}

}  // namespace nmatch::finger
