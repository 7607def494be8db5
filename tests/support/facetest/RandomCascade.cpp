/*
 * Builds a cascade model out of random numbers, stage by stage. Each feature's geometry is redrawn
 * until it lies inside the window, then paired with a random decision, and the larger leaf of
 * every decision adds up to the stage's largest sum, from which its threshold and total error
 * follow. All draws come from the caller's generator, so the order of the calls decides the model.
 * BindTo then hands the finished arrays to a classifier.
 */
#include "facetest/RandomCascade.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "facetest/ReferenceFeatures.h"

namespace facetest {

namespace {

// Rejects a shape with a zero area, since the means divide by both. Offsets and sizes are never
// negative here, so only the right and bottom edges need a check. Touching an edge is allowed: in
// a 24-wide window, x = 20 with a width of 4 fits, a width of 5 does not.
bool FitsWindow(const ReferenceShape& shape, int64_t x, int64_t y, NUInt width, NUInt height) {
  if (shape.areaA <= 0 || shape.areaB <= 0) return false;
  return std::all_of(shape.rectangles.begin(), shape.rectangles.end(), [&](const Rect& r) {
    return x + r.x + r.width <= width && y + r.y + r.height <= height;
  });
}

int RandomInt(std::mt19937& rng, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(rng);
}

// Draws type, sizes and position afresh until they fit together, so no accepted feature is clipped
// or shifted. The options must allow at least one fitting shape: with maxSize 0 every area is 0
// and the loop never ends. Positions are stored in bytes, which limits the window to 256 pixels a
// side.
NleCalcFeature RandomGeometry(std::mt19937& rng, const RandomCascadeOptions& options, NUInt id) {
  for (;;) {
    const int type = kFeatureTypes[RandomInt(rng, 0, kFeatureTypes.size() - 1)];
    std::array<int64_t, 6> sizes{};
    for (auto& size : sizes) size = RandomInt(rng, 0, options.maxSize);
    const int x = RandomInt(rng, 0, static_cast<int>(options.windowWidth) - 1);
    const int y = RandomInt(rng, 0, static_cast<int>(options.windowHeight) - 1);
    if (!FitsWindow(ReferenceShapeOf(type, sizes), x, y, options.windowWidth,
                    options.windowHeight)) {
      continue;
    }
    NleCalcFeature feature{};
    feature.Id = id;
    feature.Type = static_cast<NByte>(type);
    feature.X = static_cast<NByte>(x);
    feature.Y = static_cast<NByte>(y);
    for (int k = 0; k < 6; ++k) feature.Sizes[k] = static_cast<NByte>(sizes[k]);
    return feature;
  }
}

NleHiddenFeature RandomDecision(std::mt19937& rng, const RandomCascadeOptions& options,
                                const NleCalcFeature& geometry) {
  NleHiddenFeature hidden{};
  hidden.Type = geometry.Type;
  // The number of rectangles depends on the type alone, so unit sizes serve to count them: type 20
  // has two and gives 8 corners, type 141 has four and gives 16.
  hidden.CornerCount =
      static_cast<NUShort>(4 * ReferenceShapeOf(geometry.Type, {1, 1, 1, 1, 1, 1}).rectangles.size());
  // Feature values are differences of two means of 8-bit pixels.
  hidden.Low = RandomInt(rng, -150, 60);
  hidden.Width = static_cast<NUInt>(RandomInt(rng, 0, 160));
  if (options.wrappingIntervals && RandomInt(rng, 0, 7) == 0) {
    // One draw in eight, on average, replaces the width by one at most 300 below the 32-bit
    // maximum.
    hidden.Width = UINT32_MAX - static_cast<NUInt>(RandomInt(rng, 0, 300));
  }
  std::uniform_int_distribution<NUInt> leaf(0, options.maxLeaf);
  hidden.InsideValue = leaf(rng);
  hidden.OutsideValue = leaf(rng);
  return hidden;
}

}  // namespace

// Passes pointers into the vectors, so adding elements to them after binding could move the
// storage away from under the classifier.
NResult CascadeModelData::BindTo(NleCascadeClassifier* classifier,
                                 NleCascadeEvaluate evaluate) const {
  return NleCascadeClassifierSetModel(classifier, angle, windowWidth, windowHeight, FeatureCount(),
                                      StageCount(), featureCounts.data(), thresholds.data(),
                                      totalErrors.data(), calcFeatures.data(),
                                      hiddenFeatures.data(), evaluate);
}

CascadeModelData MakeRandomCascade(std::mt19937& rng, const RandomCascadeOptions& options) {
  CascadeModelData model;
  model.windowWidth = options.windowWidth;
  model.windowHeight = options.windowHeight;
  // Unsigned like the sum in the divisor, so both wrap alike. A sum of 40000 would give a divisor
  // of 0; the 102400 added at the end makes it 142450 / 102400 = 1.
  NUInt scoreSum = 0;
  for (const NUInt stageSize : options.stageSizes) {
    NUInt largestSum = 0;
    for (NUInt i = 0; i < stageSize; ++i) {
      // The count before the push serves as the id, so ids run on from 0 across stages and equal
      // the index in both feature arrays.
      const NleCalcFeature geometry = RandomGeometry(rng, options, model.FeatureCount());
      const NleHiddenFeature decision = RandomDecision(rng, options, geometry);
      largestSum += std::max(decision.InsideValue, decision.OutsideValue);
      model.calcFeatures.push_back(geometry);
      model.hiddenFeatures.push_back(decision);
    }
    model.featureCounts.push_back(stageSize);
    // Rounded down: a largest sum of 250000 and a share of 0.4 give a threshold of 100000.
    model.thresholds.push_back(static_cast<NUInt>(largestSum * options.passShare));
    model.totalErrors.push_back(largestSum);
    scoreSum += largestSum;
  }
  // The ScoreDivisor, (sum + 50) / 102400 in 32 bits, must not be 0.
  if (!model.totalErrors.empty() && scoreSum + 50 < 102400) model.totalErrors[0] += 102400;
  return model;
}

}  // namespace facetest
