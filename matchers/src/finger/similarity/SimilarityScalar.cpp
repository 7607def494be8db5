// The scalar form of the local similarity, slot by slot.
#include <cstdlib>

#include "finger/similarity/LocalSimilarity.h"
#include "finger/similarity/SimilarityRows.h"

namespace nmatch::finger {

namespace {

// The kernel copies the tolerances it needs, while each Row only refers to its kernel and gallery
// features, so both must outlive the Row.
class ScalarKernel {
 public:
  explicit ScalarKernel(const SimilaritySettings& settings)
      : slotCount_(settings.slotCount),
        maxDistance_(settings.maxNeighborDistDiff),
        maxAngle_(settings.maxNeighborAngleDiff) {}

  class Row {
   public:
    Row(const ScalarKernel& kernel, const NeighborFeatures& gallery, GroupRules rules)
        : kernel_(kernel), gallery_(gallery), rules_(rules) {}

    SlotSums operator()(const NeighborFeatures& probe) const {
      SlotSums sums{};
      for (NInt s = 0; s < kernel_.slotCount_; ++s) {
        if (gallery_.present[s] == 0 || probe.present[s] == 0) continue;
        const NInt distance = std::abs(gallery_.distance[s] - probe.distance[s]);
        if (distance > kernel_.maxDistance_) continue;
        // Directions wrap at 256: gallery 250 against probe 5 gives 245, which folds to 11.
        const NInt angle = FoldedDirection(gallery_.angle[s] - probe.angle[s]);
        if (angle > kernel_.maxAngle_) continue;
        // Type 0 is unknown: such a slot is neither typed nor rejected for its type.
        const bool typesKnown = gallery_.type[s] != 0 && probe.type[s] != 0;
        const bool typesAgree = typesKnown && gallery_.type[s] == probe.type[s];
        if (rules_.rejectOtherNeighborTypes && typesKnown && !typesAgree) continue;
        const bool typed = rules_.sameType && typesAgree;
        // A known ridge count may differ by 1, but not at all in a typed slot: 3 against 4 passes
        // untyped and is dropped when typed. A count unknown on either side skips the test.
        if (gallery_.ridgeCount[s] != kUnknownRidgeCount &&
            probe.ridgeCount[s] != kUnknownRidgeCount &&
            std::abs(gallery_.ridgeCount[s] - probe.ridgeCount[s]) > (typed ? 0 : 1)) {
          continue;
        }
        // Adding 1 keeps a slot exactly at the tolerance worth 1: with a tolerance of 10,
        // differences of 0 and 10 give 11 and 1.
        const std::int64_t angleCloseness = kernel_.maxAngle_ + 1 - angle;
        const std::int64_t distanceCloseness = std::int64_t{kernel_.maxDistance_} + 1 - distance;
        sums.angle += angleCloseness;
        sums.distance += distanceCloseness;
        // A typed slot enters both pairs of sums, so the typed sums are part of the plain ones
        // rather than separate from them.
        if (typed) {
          sums.typedAngle += angleCloseness;
          sums.typedDistance += distanceCloseness;
        }
      }
      return sums;
    }

   private:
    const ScalarKernel& kernel_;
    const NeighborFeatures& gallery_;
    GroupRules rules_;
  };

 private:
  NInt slotCount_;
  NInt maxDistance_;
  NInt maxAngle_;
};

}  // namespace

void FillSimilarityScalar(const PreparedSubRecord& probe, const PreparedSubRecord& gallery,
                          const SimilaritySettings& settings, NInt* matrix) {
  FillSimilarityRows<ScalarKernel>(probe, gallery, settings, matrix);
}

void FillSimilarity(const PreparedSubRecord& probe, const PreparedSubRecord& gallery,
                    const SimilaritySettings& settings, NInt* matrix) {
  if (settings.vectorForm) {
    FillSimilaritySse2(probe, gallery, settings, matrix);
  } else {
    FillSimilarityScalar(probe, gallery, settings, matrix);
  }
}

}  // namespace nmatch::finger
