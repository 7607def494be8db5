// Compiled cascades in the terms of the face tests: their arrays as model
// data of the reference evaluators, random bases of the stored format, and
// classifiers bound to a table entry.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "cascadewriter/RandomCascadeBase.h"
#include "face/detect/compiled/CascadeModels.h"
#include "facetest/RandomCascade.h"

namespace facetest {

inline CascadeModelData ModelDataOf(const NleCascadeModel& entry) {
  CascadeModelData model;
  model.angle = entry.Angle;
  model.windowWidth = entry.WindowWidth;
  model.windowHeight = entry.WindowHeight;
  model.featureCounts.assign(entry.FeatureCounts, entry.FeatureCounts + entry.StageCount);
  model.thresholds.assign(entry.Thresholds, entry.Thresholds + entry.StageCount);
  model.totalErrors.assign(entry.TotalErrors, entry.TotalErrors + entry.StageCount);
  model.calcFeatures.assign(entry.CalcFeatures, entry.CalcFeatures + entry.FeatureCount);
  model.hiddenFeatures.assign(entry.HiddenFeatures, entry.HiddenFeatures + entry.FeatureCount);
  return model;
}

// The arrays of a stored or derived cascade, which need not outlive the
// result.
template <std::size_t StageCount, std::size_t FeatureCount>
CascadeModelData ModelDataOf(const nle::CascadeArrays<StageCount, FeatureCount>& arrays) {
  return ModelDataOf(
      nle::ModelEntry(0, nle::CompiledCascade<StageCount, FeatureCount>{arrays, {}}, nullptr));
}

// NleCascadeClassifierSetModel with the entry's fields.
inline NResult BindEntry(NleCascadeClassifier* classifier, const NleCascadeModel& entry) {
  return NleCascadeClassifierSetModel(classifier, entry.Angle, entry.WindowWidth,
                                      entry.WindowHeight, entry.FeatureCount, entry.StageCount,
                                      entry.FeatureCounts, entry.Thresholds, entry.TotalErrors,
                                      entry.CalcFeatures, entry.HiddenFeatures, entry.Evaluate);
}

// Options of random bases for the tests: every feature type, reused
// features, now and then an interval that wraps, and thresholds that let a
// fair share of windows of random images pass each stage.
constexpr cascadegen::RandomBaseOptions TestBaseOptions(std::uint64_t seed, std::size_t repeats) {
  cascadegen::RandomBaseOptions options;
  options.seed = seed;
  options.maxSize = 8;
  options.repeats = repeats;
  options.wrappingEvery = 6;
  options.firstShare = 0.15;
  options.lastShare = 0.3;
  return options;
}

// A pattern of size x size pixels, pixels[y * size + x]: noise under a few
// blocks of one grey level, so that feature values spread widely.
inline std::vector<uint8_t> RandomPattern(std::mt19937& rng, int size) {
  const auto uniform = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  std::vector<uint8_t> pixels(std::size_t(size) * size);
  for (auto& p : pixels) p = static_cast<uint8_t>(uniform(0, 255));
  for (int block = uniform(0, 6); block > 0; --block) {
    const int x0 = uniform(0, size - 1), y0 = uniform(0, size - 1);
    const int x1 = std::min(size, x0 + uniform(1, 12)), y1 = std::min(size, y0 + uniform(1, 12));
    const auto level = static_cast<uint8_t>(uniform(0, 255));
    for (int y = y0; y < y1; ++y) std::fill(&pixels[y * size + x0], &pixels[y * size + x1], level);
  }
  return pixels;
}

}  // namespace facetest
