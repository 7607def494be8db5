/*
 * Fills the similarity matrix by testing each gallery minutia against each probe minutia.
 * FillOlderSimilarity first rules out pairs by type, rotation, curvature and G, so that the
 * costlier slot comparison runs only for the rest. OlderSlotWeights then sums a weight for every
 * neighbour slot that agrees, and the minutia terms scale that sum into the entry. Rejected pairs
 * are skipped without a write, so the matrix must arrive cleared.
 */
#include "finger/similarity/OlderSimilarity.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "finger/similarity/SimilarityRows.h"

namespace nmatch::finger {

namespace {

// No limit on the ridge-count difference.
constexpr NInt kAnyDifference = INT_MAX;

std::int64_t TimesElevenTenths(std::int64_t weight) { return (weight * 1100 + 500) / 1000; }

// How two types compare: both known and equal, both known and different, or
// at least one unknown.
enum class TypeMatch { kEqual, kDifferent, kUnknown };

// Type 0 is the unknown type, and MinutiaTypeOf also maps types outside its range to it.
TypeMatch Compare(NInt a, NInt b) {
  if (a == 0 || b == 0) return TypeMatch::kUnknown;
  return a == b ? TypeMatch::kEqual : TypeMatch::kDifferent;
}

// The largest ridge-count difference a slot may have, from how the two
// minutiae's types and the two neighbours' types compare.
NInt AllowedRidgeCountDifference(TypeMatch minutiae, TypeMatch neighbors) {
  if (minutiae == TypeMatch::kUnknown || neighbors == TypeMatch::kUnknown) return 1;
  if (minutiae == TypeMatch::kEqual && neighbors == TypeMatch::kEqual) return 0;
  // Reached only when sameTypeOnly is off, since otherwise pairs of different known types are
  // dropped before their slots are summed.
  if (minutiae == TypeMatch::kDifferent && neighbors == TypeMatch::kDifferent) {
    return kAnyDifference;
  }
  return 1;
}

class OlderSlotWeights {
 public:
  // Each unit is 320 / (limit + 1) rounded, so that a perfect match earns about 320 whatever the
  // limit: 15 gives 20 per unit, and 20 x 16 = 320. A limit of 640 or more rounds to 0, and that
  // difference then only admits or rejects the slot. A limit of -1 would divide by zero. The
  // settings are kept by reference and must outlive this object.
  explicit OlderSlotWeights(const SimilaritySettings& settings)
      : settings_(settings),
        anglePerUnit_((settings.maxNeighborAngleDiff + 641) /
                      (2 * settings.maxNeighborAngleDiff + 2)),
        distancePerUnit_((std::int64_t{settings.maxNeighborDistDiff} + 641) /
                         (2 * std::int64_t{settings.maxNeighborDistDiff} + 2)) {}

  // W: the sum of the slot weights, doubled for four slots.
  std::int64_t Sum(const NeighborFeatures& g, const NeighborFeatures& p, TypeMatch minutiae) const {
    std::int64_t sum = 0;
    for (NInt s = 0; s < settings_.slotCount; ++s) {
      if (g.present[s] == 0 || p.present[s] == 0) continue;
      const NInt distance = std::abs(g.distance[s] - p.distance[s]);
      const NInt angle = FoldedDirection(g.angle[s] - p.angle[s]);
      if (distance > settings_.maxNeighborDistDiff || angle > settings_.maxNeighborAngleDiff) {
        continue;
      }
      // With limits of 15 for angle and 31 for distance, equal slots give 320 + 320 = 640, which
      // the shift turns into 40; an angle difference of 8 lowers that to 30.
      std::int64_t weight =
          anglePerUnit_ * (settings_.maxNeighborAngleDiff - angle + 1) +
          distancePerUnit_ * (std::int64_t{settings_.maxNeighborDistDiff} - distance + 1);
      // The shift would turn these weights into 0, so they could add nothing.
      if (weight <= 15) continue;
      weight >>= 4;
      const TypeMatch neighbors = Compare(g.type[s], p.type[s]);
      // An unknown ridge count on either side skips both the test and the bonus, so the slot still
      // counts with its plain weight.
      if (g.ridgeCount[s] != kUnknownRidgeCount && p.ridgeCount[s] != kUnknownRidgeCount) {
        if (std::abs(g.ridgeCount[s] - p.ridgeCount[s]) >
            AllowedRidgeCountDifference(minutiae, neighbors)) {
          continue;
        }
        weight = TimesElevenTenths(weight);
      }
      // This bonus comes on top of the ridge-count one, each rounded on its own: 40 becomes 44,
      // then 48.
      if (minutiae == TypeMatch::kEqual && neighbors == TypeMatch::kEqual) {
        weight = TimesElevenTenths(weight);
      }
      sum += weight;
    }
    // Doubling puts the sum of four slots on the scale of eight.
    return settings_.slotCount == 4 ? 2 * sum : sum;
  }

 private:
  const SimilaritySettings& settings_;
  NInt anglePerUnit_;
  std::int64_t distancePerUnit_;
};

}  // namespace

void FillOlderSimilarity(const PreparedSubRecord& probe, const PreparedSubRecord& gallery,
                         const SimilaritySettings& settings, NInt* matrix) {
  const OlderSlotWeights slotWeights(settings);
  // Divides the product of the two minutia terms back out of the similarity, so it must not be 0
  // for a pair that gets that far.
  const std::int64_t terms = std::int64_t{settings.curvatureDiffMax} * settings.gDiffMax;
  const NFMinutia* probeMinutiae = probe.subRecord->Minutiae.Items;
  const NFMinutia* galleryMinutiae = gallery.subRecord->Minutiae.Items;
  for (NInt row = 0; row < gallery.count; ++row) {
    const NFMinutia& g = galleryMinutiae[row];
    // The row offset is taken in 64 bits, because two palm records of 65535 minutiae would pass
    // the int32 range.
    NInt* entries = matrix + static_cast<std::int64_t>(row) * probe.count;
    for (NInt column = 0; column < probe.count; ++column) {
      const NFMinutia& p = probeMinutiae[column];
      const TypeMatch minutiae = Compare(MinutiaTypeOf(g), MinutiaTypeOf(p));
      if (settings.sameTypeOnly && minutiae == TypeMatch::kDifferent) continue;
      if (FoldedDirection(p.Angle - g.Angle) > settings.maximalRotation) continue;
      const NInt curvatureTerm = MinutiaTerm(settings.curvatureDiffMax, p.Curvature, g.Curvature);
      const NInt gTerm = MinutiaTerm(settings.gDiffMax, p.G, g.G);
      if (curvatureTerm <= 0 || gTerm <= 0) continue;
      // The same row and column index the minutiae and their features, so both buffers must be in
      // the same order.
      const std::int64_t sum =
          slotWeights.Sum(gallery.features.Data[row], probe.features.Data[column], minutiae);
      const std::int64_t similarity = std::int64_t{curvatureTerm} * gTerm * sum / terms;
      entries[column] = similarity > INT32_MAX ? INT32_MAX : static_cast<NInt>(similarity);
    }
  }
}

}  // namespace nmatch::finger
