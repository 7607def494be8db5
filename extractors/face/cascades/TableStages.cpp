// The stages that compiled evaluators run from their tables: per stage one
// loop per shape kind, each with its kind's formula and no type dispatch,
// two weak classifiers per pass.
#include <utility>

#include "CompiledEvaluator.h"

namespace nle {

namespace {

template <int Kind>
NUInt KindGroupSum(const NleScaledFeature* scaled, const NleAreaReciprocals* reciprocals,
                   const NleHiddenFeature* hidden, NInt count, const NleIntegralEntry* window) {
  // Two sums that the processor can add at the same time; stage sums are
  // taken modulo 2^32, in any order.
  NUInt first = 0;
  NUInt second = 0;
  NInt i = 0;
  for (; i + 1 < count; i += 2) {
    first += Decision(hidden[i], KindValue<Kind>(scaled[i], reciprocals[i], window));
    second += Decision(hidden[i + 1], KindValue<Kind>(scaled[i + 1], reciprocals[i + 1], window));
  }
  if (i < count) {
    first += Decision(hidden[i], KindValue<Kind>(scaled[i], reciprocals[i], window));
  }
  return first + second;
}

// The sum of one stage, its kind groups in order; scaled, reciprocals and
// hidden move past the stage.
template <int... Kind>
NUInt StageSum(const NleKindCounts& counts, const NleScaledFeature*& scaled,
               const NleAreaReciprocals*& reciprocals, const NleHiddenFeature*& hidden,
               const NleIntegralEntry* window, std::integer_sequence<int, Kind...>) {
  NUInt sum = 0;
  ((sum += KindGroupSum<Kind>(scaled, reciprocals, hidden, counts[Kind], window),
    scaled += counts[Kind], reciprocals += counts[Kind], hidden += counts[Kind]),
   ...);
  return sum;
}

}  // namespace

bool RunTableStages(const TableStages& stages, const NleScaledFeature* scaled,
                    const NleAreaReciprocals* reciprocals, const NleIntegralEntry* window,
                    NUInt& total) {
  const NleHiddenFeature* hidden = stages.hiddenFeatures;
  for (NUInt s = stages.firstStage; s < stages.stageCount; ++s) {
    const NUInt sum = StageSum(stages.kindCounts[s], scaled, reciprocals, hidden, window,
                               std::make_integer_sequence<int, kNleShapeKindCount>{});
    if (sum <= stages.thresholds[s]) return false;
    total += sum;
  }
  return true;
}

}  // namespace nle
