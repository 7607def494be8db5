// The evaluator compiled for one cascade. It returns exactly what the generic
// NleCascadeClassifierEvaluate returns on the same model and differs only in
// how the work is laid out:
// - the first stages are unrolled at compile time: each weak classifier's
//   formula is chosen by its kind, its interval, leaves and the stage
//   thresholds are constants in the code, and a feature that recurs in these
//   stages is read once;
// - the later stages run from the tables, one loop per shape kind over the
//   kind's group of each stage, with no type dispatch.
#pragma once

#include <algorithm>
#include <utility>

#include "nbase/NCheck.h"
#include "face/detect/cascade/WindowScan.h"
#include "face/detect/compiled/CascadeCompiler.h"

namespace nle {

// Stages that compiled evaluators carry as constants.
inline constexpr std::size_t kUnrolledStageCount = 5;

// The stages of a cascade that run from its tables, from firstStage on.
struct TableStages {
  NUInt firstStage;
  NUInt stageCount;
  const NleKindCounts* kindCounts;
  const NUInt* thresholds;
  // The decisions of the first weak classifier of firstStage on.
  const NleHiddenFeature* hiddenFeatures;
};

// Runs the table stages on the windows starting at starts[survivors[j]],
// j < count, with scaled and reciprocals the tables of the first weak
// classifier of firstStage on: adds the sum of every stage that a window
// passes to totals[survivors[j]] and sets passed[survivors[j]] to whether it
// passed all. Stage by stage each weak classifier runs on all the windows
// still in, so that its corners and constants are read once for them;
// survivors is reordered.
void RunTableStages(const TableStages& stages, const NleScaledFeature* scaled,
                    const NleAreaReciprocals* reciprocals, const NleIntegralEntry* const* starts,
                    NInt* survivors, NInt count, NUInt* totals, bool* passed);

namespace detail {

constexpr bool SameGeometry(const NleCalcFeature& a, const NleCalcFeature& b) {
  return a.Type == b.Type && a.X == b.X && a.Y == b.Y &&
         std::equal(std::begin(a.Sizes), std::end(a.Sizes), std::begin(b.Sizes));
}

template <const auto& Cascade>
class UnrolledStages {
  static constexpr const auto& kArrays = Cascade.arrays;

 public:
  static constexpr std::size_t kStageCount =
      std::min(kUnrolledStageCount, kArrays.featureCounts.size());

 private:
  static constexpr auto kStageStarts = [] {
    std::array<std::size_t, kStageCount + 1> starts{};
    for (std::size_t s = 0; s < kStageCount; ++s) {
      starts[s + 1] = starts[s] + kArrays.featureCounts[s];
    }
    return starts;
  }();

 public:
  static constexpr std::size_t kFeatureCount = kStageStarts[kStageCount];

  static bool Run(const NleScaledFeature* scaled, const NleAreaReciprocals* reciprocals,
                  const NleIntegralEntry* window, NUInt& total) {
    return RunStages(scaled, reciprocals, window, total, std::make_index_sequence<kStageCount>{});
  }

 private:
  // For each weak classifier, the first one of these stages with the same
  // geometry, whose value it takes. Weak classifiers of one Id share their
  // geometry; comparing the geometry itself keeps this right whatever the
  // Ids.
  static constexpr auto kValueSources = [] {
    std::array<std::size_t, kFeatureCount> sources{};
    for (std::size_t i = 0; i < kFeatureCount; ++i) {
      sources[i] = i;
      for (std::size_t j = 0; j < i; ++j) {
        if (SameGeometry(kArrays.calcFeatures[j], kArrays.calcFeatures[i])) {
          sources[i] = j;
          break;
        }
      }
    }
    return sources;
  }();

  // Values of the weak classifiers read so far, at their own index.
  using Values = std::array<NInt, std::max<std::size_t>(kFeatureCount, 1)>;

  template <std::size_t I>
  [[gnu::always_inline]] static void AddDecision(const NleScaledFeature* scaled,
                                                 const NleAreaReciprocals* reciprocals,
                                                 const NleIntegralEntry* window, Values& values,
                                                 NUInt& sum) {
    constexpr NleHiddenFeature kHidden = kArrays.hiddenFeatures[I];
    constexpr std::size_t kSource = kValueSources[I];
    if constexpr (kSource == I) {
      values[I] = KindValue<ShapeKindOf(kHidden.Type)>(scaled[I], reciprocals[I], window);
    }
    sum += Decision(values[kSource], kHidden.Low, kHidden.Width, kHidden.InsideValue,
                    kHidden.OutsideValue);
  }

  template <std::size_t Stage, std::size_t... I>
  [[gnu::always_inline]] static bool RunStage(const NleScaledFeature* scaled,
                                              const NleAreaReciprocals* reciprocals,
                                              const NleIntegralEntry* window, Values& values,
                                              NUInt& total, std::index_sequence<I...>) {
    constexpr std::size_t kStart = kStageStarts[Stage];
    NUInt sum = 0;
    // In order: a recurring feature takes the value of an earlier one.
    (AddDecision<kStart + I>(scaled, reciprocals, window, values, sum), ...);
    if (sum <= kArrays.thresholds[Stage]) return false;
    total += sum;
    return true;
  }

  // Every window runs the first stage, inlined into the scan; the later ones,
  // which fewer windows reach, are functions of their own: one stage's code
  // per function keeps the functions small enough to compile quickly, at the
  // cost of one call per stage.
  template <std::size_t Stage>
  [[gnu::noinline]] static bool RunLaterStage(const NleScaledFeature* scaled,
                                              const NleAreaReciprocals* reciprocals,
                                              const NleIntegralEntry* window, Values& values,
                                              NUInt& total) {
    return RunStage<Stage>(scaled, reciprocals, window, values, total,
                           std::make_index_sequence<kArrays.featureCounts[Stage]>{});
  }

  template <std::size_t... Later>
  [[gnu::always_inline]] static bool RunStages(const NleScaledFeature* scaled,
                                               const NleAreaReciprocals* reciprocals,
                                               const NleIntegralEntry* window, NUInt& total,
                                               std::index_sequence<0, Later...>) {
    Values values;
    return RunStage<0>(scaled, reciprocals, window, values, total,
                       std::make_index_sequence<kArrays.featureCounts[0]>{}) &&
           (RunLaterStage<Later>(scaled, reciprocals, window, values, total) && ...);
  }

  [[gnu::always_inline]] static bool RunStages(const NleScaledFeature*, const NleAreaReciprocals*,
                                               const NleIntegralEntry*, NUInt&,
                                               std::index_sequence<>) {
    return true;
  }
};

template <std::size_t StageCount, std::size_t FeatureCount>
bool HoldsArrays(const NleCascadeClassifier& classifier,
                 const CascadeArrays<StageCount, FeatureCount>& arrays) {
  return classifier.StageCount == StageCount && classifier.FeatureCount == FeatureCount &&
         classifier.FeatureCounts == arrays.featureCounts.data() &&
         classifier.Thresholds == arrays.thresholds.data() &&
         classifier.CalcFeatures == arrays.calcFeatures.data() &&
         classifier.HiddenFeatures == arrays.hiddenFeatures.data();
}

}  // namespace detail

// The Evaluate of a classifier that holds the cascade's arrays: any other
// model would be read through scaled tables of another size, so it is
// refused with -7.
template <const auto& Cascade>
NResult EvaluateCompiledCascade(NleCascadeClassifier* pClassifier, NInt scaleIndex,
                                const NleRegion* region, NList<NleDetection>* detected,
                                NleDetection* best) {
  if (pClassifier != nullptr && !detail::HoldsArrays(*pClassifier, Cascade.arrays)) {
    return nbase::Fail(N_E_INVALID_OPERATION, u"pClassifier does not hold the evaluator's model");
  }
  using Unrolled = detail::UnrolledStages<Cascade>;
  static constexpr TableStages kTableStages{
      static_cast<NUInt>(Unrolled::kStageCount),
      static_cast<NUInt>(Cascade.arrays.featureCounts.size()), Cascade.kindCounts.data(),
      Cascade.arrays.thresholds.data(),
      Cascade.arrays.hiddenFeatures.data() + Unrolled::kFeatureCount};
  return ScanScaleInChunks(
      pClassifier, scaleIndex, region, detected, best,
      [](const NleScaledFeature* scaled, const NleAreaReciprocals* reciprocals,
         const NleIntegralEntry* const* windows, NInt count, NUInt* totals, bool* passed) {
        constexpr std::size_t kFirst = Unrolled::kFeatureCount;
        NInt survivors[kScanChunk];
        NInt survivorCount = 0;
        for (NInt i = 0; i < count; ++i) {
          totals[i] = 0;
          passed[i] = false;
          if (Unrolled::Run(scaled, reciprocals, windows[i], totals[i])) {
            survivors[survivorCount++] = i;
          }
        }
        RunTableStages(kTableStages, scaled + kFirst, reciprocals + kFirst, windows, survivors,
                       survivorCount, totals, passed);
      });
}

}  // namespace nle
