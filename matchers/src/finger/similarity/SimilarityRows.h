// The loop that both forms of the local similarity share: for every gallery
// minutia, the type groups and the direction window of probe minutiae it
// may meet, the minutia terms, and the slot sums of a kernel.
//
// A kernel is built once per matrix from the settings; its Row, built once
// per gallery minutia and type group, gives the slot sums against one probe
// minutia:
//
//   struct Kernel {
//     explicit Kernel(const SimilaritySettings&);
//     struct Row {
//       Row(const Kernel&, const NeighborFeatures& gallery, GroupRules);
//       SlotSums operator()(const NeighborFeatures& probe) const;
//     };
//   };
#pragma once

#include <climits>
#include <cstdint>

#include "finger/preparation/PreparedSubRecord.h"
#include "finger/similarity/SimilaritySettings.h"

namespace nmatch::finger {

// How the slot type rules apply within one type group of the probe.
struct GroupRules {
  // The group is of the gallery minutia's known type: slots whose neighbour
  // types agree count with the typed weights and must have equal ridge
  // counts.
  bool sameType;
  // The gallery minutia is typed and the group is of another known type:
  // slots whose neighbours have two different known types are skipped.
  bool rejectOtherNeighborTypes;
};

// Sums of the closeness values over the counted slots (angle, distance),
// and over those of them that count with the typed weights.
struct SlotSums {
  std::int64_t angle;
  std::int64_t distance;
  std::int64_t typedAngle;
  std::int64_t typedDistance;
};

// (terms x (slot sums times weights) + 2^19) >> 20, saturated to the
// matrix's int32 range.
inline NInt PairSimilarity(std::int64_t terms, const SlotSums& sums, const SlotWeights& w) {
  const std::int64_t weighted =
      w.angle * (sums.angle - sums.typedAngle) + w.distance * (sums.distance - sums.typedDistance) +
      w.typedDistance * sums.typedDistance + w.typedAngle * sums.typedAngle;
  std::int64_t product = 0;
  if (__builtin_mul_overflow(terms, weighted, &product) ||
      product > (std::int64_t{INT32_MAX} << 20)) {
    return INT32_MAX;
  }
  return static_cast<NInt>((product + (1 << 19)) >> 20);
}

inline NInt MinutiaTypeOf(const NFMinutia& minutia) {
  return minutia.Type >= 0 && minutia.Type < kMinutiaTypeCount ? minutia.Type : 0;
}

// The probe minutiae of a group whose direction lies within the maximal
// rotation of a direction, both ends included, modulo 256: one range of
// columns, or two where the window wraps.
struct Window {
  NInt begin[2];
  NInt end[2];
  NInt rangeCount;
};

inline Window WindowOf(const TypeGroup& group, NInt direction, NInt maximalRotation) {
  if (maximalRotation >= 128) return {{group.first, 0}, {group.end, 0}, 1};
  const NInt low = (direction - maximalRotation) & 0xFF;
  const NInt high = (direction + maximalRotation) & 0xFF;
  if (low <= high) return {{group.atOrAbove[low], 0}, {group.atOrAbove[high + 1], 0}, 1};
  return {{group.atOrAbove[low], group.first}, {group.end, group.atOrAbove[high + 1]}, 2};
}

template <typename Kernel>
void FillSimilarityRows(const PreparedSubRecord& probe, const PreparedSubRecord& gallery,
                        const SimilaritySettings& settings, NInt* matrix) {
  const Kernel kernel(settings);
  const NFMinutia* probeMinutiae = probe.subRecord->Minutiae.Items;
  const NFMinutia* galleryMinutiae = gallery.subRecord->Minutiae.Items;
  const NeighborFeatures* probeFeatures = probe.features.Data;
  for (NInt row = 0; row < gallery.count; ++row) {
    const NFMinutia& g = galleryMinutiae[row];
    const NInt galleryType = MinutiaTypeOf(g);
    NInt* entries = matrix + static_cast<std::int64_t>(row) * probe.count;
    for (NInt group = 0; group < kMinutiaTypeCount; ++group) {
      // The unknown-type group is always met, and needs no type rules.
      const bool visited =
          group == 0 || !settings.sameTypeOnly || galleryType == 0 || galleryType == group;
      if (!visited) continue;
      const GroupRules rules = {group != 0 && galleryType == group,
                                group != 0 && galleryType != 0 && galleryType != group};
      const typename Kernel::Row kernelRow(kernel, gallery.features.Data[row], rules);
      const Window window = WindowOf(probe.groups[group], g.Angle, settings.maximalRotation);
      for (NInt range = 0; range < window.rangeCount; ++range) {
        for (NInt column = window.begin[range]; column < window.end[range]; ++column) {
          const NFMinutia& p = probeMinutiae[column];
          const NInt curvatureTerm =
              MinutiaTerm(settings.curvatureDiffMax, p.Curvature, g.Curvature);
          if (curvatureTerm <= 0) continue;
          const NInt gTerm = MinutiaTerm(settings.gDiffMax, p.G, g.G);
          if (gTerm <= 0) continue;
          entries[column] = PairSimilarity(std::int64_t{curvatureTerm} * gTerm,
                                           kernelRow(probeFeatures[column]), settings.weights);
        }
      }
    }
  }
}

}  // namespace nmatch::finger
