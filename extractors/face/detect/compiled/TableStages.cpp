// The stages that compiled evaluators run from their tables: per stage one
// loop per shape kind, each with its kind's formula and no type dispatch,
// each weak classifier on all the windows of a batch still in, four windows
// at a time.
#include <utility>

#include "face/detect/compiled/CompiledEvaluator.h"
#include "face/detect/compiled/FourWindowDecisions.h"

namespace nle {

namespace {

// Adds the decisions of the count weak classifiers of one kind group to
// sums[j] for the windows at windows[j], j < windowCount: four at a time,
// the rest one by one.
template <int Kind>
void AddKindGroup(const NleScaledFeature* scaled, const NleAreaReciprocals* reciprocals,
                  const NleHiddenFeature* hidden, NInt count,
                  const NleIntegralEntry* const* windows, NInt windowCount, NUInt* sums) {
  for (NInt i = 0; i < count; ++i) {
    // Copies, so that the stores to sums cannot make the compiler read them
    // again for every window.
    const NleScaledFeature feature = scaled[i];
    const NleAreaReciprocals featureReciprocals = reciprocals[i];
    const NleHiddenFeature decision = hidden[i];
    NInt j = 0;
    for (; j + kDecisionLanes <= windowCount; j += kDecisionLanes) {
      NUInt positive[kDecisionLanes];
      NUInt negative[kDecisionLanes];
      for (int lane = 0; lane < kDecisionLanes; ++lane) {
        KindSums<Kind>(feature, windows[j + lane], positive[lane], negative[lane]);
      }
      AddFourDecisions(positive, negative, featureReciprocals, decision, sums + j);
    }
    for (; j < windowCount; ++j) {
      sums[j] += Decision(decision, KindValue<Kind>(feature, featureReciprocals, windows[j]));
    }
  }
}

// Adds the sums of one stage, its kind groups in order, to sums; scaled,
// reciprocals and hidden move past the stage.
template <int... Kind>
void AddStage(const NleKindCounts& counts, const NleScaledFeature*& scaled,
              const NleAreaReciprocals*& reciprocals, const NleHiddenFeature*& hidden,
              const NleIntegralEntry* const* windows, NInt windowCount, NUInt* sums,
              std::integer_sequence<int, Kind...>) {
  ((AddKindGroup<Kind>(scaled, reciprocals, hidden, counts[Kind], windows, windowCount, sums),
    scaled += counts[Kind], reciprocals += counts[Kind], hidden += counts[Kind]),
   ...);
}

}  // namespace

void RunTableStages(const TableStages& stages, const NleScaledFeature* scaled,
                    const NleAreaReciprocals* reciprocals, const NleIntegralEntry* const* starts,
                    NInt* survivors, NInt count, NUInt* totals, bool* passed) {
  const NleIntegralEntry* windows[kScanChunk];
  NUInt sums[kScanChunk];
  const NleHiddenFeature* hidden = stages.hiddenFeatures;
  for (NUInt s = stages.firstStage; s < stages.stageCount && count > 0; ++s) {
    for (NInt j = 0; j < count; ++j) {
      windows[j] = starts[survivors[j]];
      sums[j] = 0;
    }
    AddStage(stages.kindCounts[s], scaled, reciprocals, hidden, windows, count, sums,
             std::make_integer_sequence<int, kNleShapeKindCount>{});
    // The windows that pass stay, in order.
    NInt kept = 0;
    for (NInt j = 0; j < count; ++j) {
      if (sums[j] <= stages.thresholds[s]) continue;
      totals[survivors[j]] += sums[j];
      survivors[kept++] = survivors[j];
    }
    count = kept;
  }
  for (NInt j = 0; j < count; ++j) passed[survivors[j]] = true;
}

}  // namespace nle
