// The current pipeline: windowed local similarity, optionally reinforced
// region by region over the minutiae parts, then mutual-best pairing and
// the consistency check.
#include "finger/pairing/MutualBest.h"
#include "finger/pairing/SubRecordComparison.h"
#include "finger/similarity/LocalSimilarity.h"

namespace nmatch::finger {

namespace {

IndexList IndexesOf(const MinutiaePart& part) {
  return {part.MinutiaIndexes.Items, part.MinutiaIndexes.Count};
}

// Pairs every gallery part with every probe part on the similarities and
// spreads the consistency of each part pairing over the support matrix.
void SupportByParts(const PreparedSubRecord& probe, const PreparedSubRecord& gallery,
                    const MatrixView& similarity, const MatrixView& support,
                    const ConsistencySettings& consistency, PairingScratch& scratch) {
  const MinutiaeParts& probeParts = probe.parts;
  const MinutiaeParts& galleryParts = gallery.parts;
  for (NInt g = 0; g < galleryParts.occupiedCount; ++g) {
    const IndexList rows = IndexesOf(galleryParts.parts.Items[galleryParts.occupied.Data[g]]);
    for (NInt p = 0; p < probeParts.occupiedCount; ++p) {
      const IndexList columns = IndexesOf(probeParts.parts.Items[probeParts.occupied.Data[p]]);
      PairMutualBest(similarity, rows, columns, scratch);
      CheckConsistency(scratch.pairs.Data, scratch.pairCount, probe.subRecord->Minutiae.Items,
                       gallery.subRecord->Minutiae.Items, consistency, &support);
    }
  }
}

}  // namespace

SubRecordFindings CompareCurrent(EngineState& state, const PreparedSubRecord& probe,
                                 const PreparedSubRecord& gallery, bool withPairs) {
  const IdentificationSettings& settings = state.settings;
  PairingScratch& scratch = state.pairing;
  const MatrixView similarity = ClearedSimilarity(state, probe.count, gallery.count);
  FillSimilarity(probe, gallery, settings.similarity, similarity.entries);
  MatrixView pairingMatrix = similarity;
  if (settings.probeRules.partRadius > 0) {
    pairingMatrix = ClearedSupport(state, probe.count, gallery.count);
    SupportByParts(probe, gallery, similarity, pairingMatrix, settings.consistency, scratch);
  }

  const AllIndexes rows = {gallery.count};
  const AllIndexes columns = {probe.count};
  SubRecordFindings findings{};
  findings.totalSimilarity = PairMutualBest(pairingMatrix, rows, columns, scratch);
  // The pairs carry their weights, so the support matrix may be cleared
  // even when it was the one they were chosen on.
  MatrixView support{};
  if (withPairs) support = ClearedSupport(state, probe.count, gallery.count);
  const Consistency consistency = CheckConsistency(
      scratch.pairs.Data, scratch.pairCount, probe.subRecord->Minutiae.Items,
      gallery.subRecord->Minutiae.Items, settings.consistency, withPairs ? &support : nullptr);
  findings.support = consistency.support;
  findings.consistentPairs = consistency.combinations;
  if (withPairs) PairMutualBest(support, rows, columns, scratch);
  return findings;
}

}  // namespace nmatch::finger
