// Builds the cascade of one roll angle from a trained base at compile time:
// every weak classifier carried by a symmetry of the window, and the weak
// classifiers of each stage regrouped by shape kind for the compiled
// evaluators. Plain constexpr code, so that tests run the same derivation on
// bases made at run time.
#pragma once

#include "face/detect/cascade/CascadeModelCheck.h"
#include "face/detect/compiled/CascadeArrays.h"
#include "face/detect/compiled/ShapeKinds.h"
#include "face/detect/compiled/WindowSymmetry.h"

namespace nle {

template <std::size_t StageCount, std::size_t FeatureCount>
struct CompiledCascade {
  // Within every stage the weak classifiers are grouped by kind, kinds in
  // increasing order.
  CascadeArrays<StageCount, FeatureCount> arrays;
  // The sizes of the kind groups of each stage.
  std::array<NleKindCounts, StageCount> kindCounts;
};

// A cascade takes StageCount x 40 + FeatureCount x 36 bytes.
static_assert(sizeof(CompiledCascade<1, 1>) == 40 + 36);

// A base that can be derived: a model the classifier takes, on the square
// window of the detector.
template <std::size_t StageCount, std::size_t FeatureCount>
constexpr bool IsDerivableBase(const CascadeArrays<StageCount, FeatureCount>& base) {
  return FindCascadeModelFault(ClassifierView(base)).message == nullptr;
}

// The base carried by the symmetry. Stage sizes, thresholds, largest sums and
// feature Ids stay the base's; within a stage the weak classifiers of one
// kind keep the base's order.
template <std::size_t StageCount, std::size_t FeatureCount>
constexpr CompiledCascade<StageCount, FeatureCount> CompileCascade(
    const CascadeArrays<StageCount, FeatureCount>& base, WindowSymmetry symmetry) {
  CompiledCascade<StageCount, FeatureCount> compiled{};
  auto& arrays = compiled.arrays;
  arrays.featureCounts = base.featureCounts;
  arrays.thresholds = base.thresholds;
  arrays.totalErrors = base.totalErrors;

  std::array<MappedFeature, FeatureCount> mapped{};
  for (std::size_t i = 0; i < FeatureCount; ++i) {
    mapped[i] = MapFeature(base.calcFeatures[i], symmetry, kCascadeWindowSize);
  }
  std::size_t stageStart = 0;
  std::size_t next = 0;
  for (std::size_t s = 0; s < StageCount; ++s) {
    const std::size_t stageEnd = stageStart + base.featureCounts[s];
    for (int kind = 0; kind < kNleShapeKindCount; ++kind) {
      for (std::size_t i = stageStart; i < stageEnd; ++i) {
        if (ShapeKindOf(mapped[i].geometry.Type) != kind) continue;
        arrays.calcFeatures[next] = mapped[i].geometry;
        arrays.hiddenFeatures[next] = MapDecision(base.hiddenFeatures[i], mapped[i]);
        ++compiled.kindCounts[s][kind];
        ++next;
      }
    }
    stageStart = stageEnd;
  }
  return compiled;
}

}  // namespace nle
