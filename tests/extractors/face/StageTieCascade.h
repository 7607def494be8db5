// A cascade and a row of windows built so that stage sums land exactly on
// the stage thresholds, for the evaluators' stage decision: a stage passes a
// window only when its sum is greater than the threshold, so a sum equal to
// it rejects the window and one a unit above passes it. Random models put
// thresholds at fractions of the largest sums, where such ties practically
// never occur.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "extractors/face/FaceTestSupport.h"
#include "face/detect/compiled/CascadeCompiler.h"
#include "face/detect/compiled/CascadeModels.h"
#include "facetest/CompiledCascadeSupport.h"

namespace facetest {

// More stages than compiled evaluators unroll, so that ties also fall in the
// stages they run from their tables.
inline constexpr NUInt kTieStageCount = 8;

// Stage s holds two weak classifiers of one feature, the window's top-left
// pixel minus its right neighbour (the step). The first adds kTieLeaf when
// the step is s and a unit more otherwise; the second always adds the
// stage's own leaf, so that the stage sum is a sum of two leaves. The
// threshold is the sum at step s: the window whose step is s ties stage s,
// every other window passes it by one unit.
inline constexpr NUInt kTieLeaf = 40000;

constexpr NUInt TieStageLeaf(NUInt stage) { return 60000 + 1000 * stage; }

inline constexpr auto kStageTieBase = [] {
  nle::CascadeArrays<kTieStageCount, 2 * kTieStageCount> base{};
  constexpr NleCalcFeature kStep{0, 21, 0, 0, {1, 1, 1, 0, 0, 0}, {}};
  for (NUInt s = 0; s < kTieStageCount; ++s) {
    base.featureCounts[s] = 2;
    base.thresholds[s] = kTieLeaf + TieStageLeaf(s);
    base.totalErrors[s] = kTieLeaf + 1 + TieStageLeaf(s);
    base.calcFeatures[2 * s] = kStep;
    base.calcFeatures[2 * s + 1] = kStep;
    base.hiddenFeatures[2 * s] = {21, 8, static_cast<NInt>(s), 0, kTieLeaf, kTieLeaf + 1};
    // Every step of 8-bit pixels lies inside.
    base.hiddenFeatures[2 * s + 1] = {21, 8, -255, 510, TieStageLeaf(s), 0};
  }
  return base;
}();

inline constexpr auto kStageTieCascade = nle::CompileCascade(kStageTieBase, nle::kIdentity);

// The steps of the windows along the first image row, in scan order. A
// step outside 0 .. 7 passes every stage. Of the windows that reach stage 5
// and later, the ties fall both in the groups of four that compiled
// evaluators run together and among the windows left over after them.
inline constexpr std::array<int, 15> kTieSteps = {-1, 0, 1, 2, 3, 4, 5, 6, 7, -1, 7, 6, 5, -1, 5};

// Scans the windows of kTieSteps with a classifier bound to entry and
// expects as detections exactly the windows whose step ties no stage, each
// with the sum of all thresholds plus one per stage as its score.
inline void ExpectStageTiesRejected(const NleCascadeModel& entry) {
  constexpr NUInt kSide = 24, kBorder = 2;
  const auto windowCount = static_cast<NUInt>(kTieSteps.size());
  // Room past the last window for the margin that the scan leaves.
  const NUInt width = kSide + windowCount + 4, height = kSide + 4;
  std::vector<uint8_t> pixels(std::size_t{width} * height, 100);
  for (NUInt x = 0; x < windowCount; ++x) {
    pixels[x + 1] = static_cast<uint8_t>(pixels[x] - kTieSteps[x]);
  }
  const auto image = MakeGrayImage(width, height, pixels);
  NleIntegralEntry* integral = nullptr;
  ASSERT_EQ(NleComputeIntegralImage(image.get(), kBorder, kBorder, &integral), N_OK);
  const IntegralPtr owner(integral);
  const ClassifierPtr classifier = MakeClassifier(width, height);
  ASSERT_EQ(BindEntry(classifier.get(), entry), N_OK);
  ASSERT_EQ(NleCascadeClassifierSetIntegral(classifier.get(), integral, width + 2 * kBorder + 1,
                                            height + 2 * kBorder + 1, kBorder, kBorder, 1.0f,
                                            2.0f, 1.0f),
            N_OK);

  NUInt passingTotal = 0;
  for (NUInt s = 0; s < kTieStageCount; ++s) passingTotal += kStageTieBase.thresholds[s] + 1;
  std::vector<NleDetection> expected;
  for (NUInt x = 0; x < windowCount; ++x) {
    if (kTieSteps[x] < 0 || kTieSteps[x] >= static_cast<int>(kTieStageCount)) {
      const auto column = static_cast<NInt>(kBorder + x);
      expected.push_back({column, kBorder, kSide, kSide, 0, 0, entry.Angle, passingTotal});
    }
  }
  // The windows of the first image row: integral row kBorder.
  const NleRegion row{kBorder, kBorder, static_cast<NInt>(windowCount), 1};
  DetectionList detected;
  ASSERT_EQ(classifier->Evaluate(classifier.get(), 0, &row, &detected.list, nullptr), N_OK);
  EXPECT_EQ(FieldsOf(detected.Items()), FieldsOf(expected));
}

}  // namespace facetest
