// Random cascade bases in the stored format of the detector's trained bases:
// the stand-in bases until trained ones exist, and the bases the tests derive
// and compile. Everything is constexpr and seeded, so the same options give
// the same base at compile time, at run time and on any machine.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "face/detect/cascade/CascadeModelCheck.h"
#include "face/detect/compiled/CascadeArrays.h"

namespace cascadegen {

// SplitMix64: a small generator whose stream is fixed by its seed alone.
class SplitMix64 {
 public:
  constexpr explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

  constexpr std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  // Uniform in low .. high; the modulo bias is far below what matters here.
  constexpr std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  std::uint64_t state_;
};

// A weak classifier given in full.
struct WeakClassifier {
  NleCalcFeature calc;
  NleHiddenFeature hidden;
};

struct RandomBaseOptions {
  std::uint64_t seed = 1;
  // Sizes and gaps of the features in window pixels, 0 up to this.
  int maxSize = 6;
  // Weak classifiers that take the feature (Id and geometry) of an earlier
  // one with a decision of their own, as trained cascades reuse features.
  std::size_t repeats = 0;
  // The non-zero leaf lies in 1 .. maxLeaf.
  NUInt maxLeaf = 100000;
  // Intervals: Width up to maxWidth, Low from minLow to maxLow.
  NInt minLow = -60;
  NInt maxLow = 20;
  NUInt maxWidth = 80;
  // One interval in this many (0: none) reaches past the 32-bit range, so
  // that values below Low fall inside by wrap-around.
  int wrappingEvery = 0;
  // Instead of the intervals above, the non-zero leaf goes with the less
  // likely outcome for the small values of smooth windows: inside a narrow
  // interval off 0, or outside a wide one around 0. Stage sums then stay
  // low on most windows, and the rising thresholds reject them stage by
  // stage, as a trained cascade rejects windows without a face.
  bool leavesOnRareSide = false;
  // Thresholds as a share of the stage's largest sum, rising linearly from
  // the first stage to the last.
  double firstShare = 0.3;
  double lastShare = 0.5;
};

namespace detail {

constexpr NleCalcFeature RandomGeometry(SplitMix64& rng, const RandomBaseOptions& options,
                                        NUInt id) {
  const auto& shapes = nle::kFeatureShapes;
  constexpr auto kWindow = static_cast<NLong>(nle::kCascadeWindowSize);
  for (;;) {
    NleCalcFeature feature{};
    feature.Id = id;
    const nle::FeatureShape& shape =
        shapes[static_cast<std::size_t>(rng.Between(0, shapes.size() - 1))];
    feature.Type = shape.type;
    // Sizes the shape does not use stay 0.
    NByte used = 0;
    for (int r = 0; r < shape.rectangleCount; ++r) {
      const nle::ShapeRectangle& bits = shape.rectangles[r];
      used |= bits.x | bits.y | bits.width | bits.height;
    }
    for (int k = 0; k < 6; ++k) {
      if ((used >> k) & 1) feature.Sizes[k] = static_cast<NByte>(rng.Between(0, options.maxSize));
    }
    // Placed at the window's corner, then moved anywhere it still fits.
    const nle::PlacedFeature placed = nle::PlaceFeature(shape, feature, 1.0);
    NLong right = 0;
    NLong bottom = 0;
    for (int r = 0; r < placed.rectangleCount; ++r) {
      right = std::max(right, placed.rectangles[r].x + placed.rectangles[r].width);
      bottom = std::max(bottom, placed.rectangles[r].y + placed.rectangles[r].height);
    }
    if (placed.areaA <= 0 || placed.areaB <= 0 || right > kWindow || bottom > kWindow) continue;
    feature.X = static_cast<NByte>(rng.Between(0, kWindow - right));
    feature.Y = static_cast<NByte>(rng.Between(0, kWindow - bottom));
    return feature;
  }
}

// As in trained cascades one leaf is 0.
constexpr NleHiddenFeature RandomDecision(SplitMix64& rng, const RandomBaseOptions& options,
                                          const NleCalcFeature& feature) {
  NleHiddenFeature hidden{};
  hidden.Type = feature.Type;
  hidden.CornerCount = nle::kFeatureShapes[nle::FeatureShapeIndex(feature.Type)].CornerCount();
  const auto leaf = static_cast<NUInt>(rng.Between(1, options.maxLeaf));
  const bool leafInside = rng.Between(0, 1) == 0;
  (leafInside ? hidden.InsideValue : hidden.OutsideValue) = leaf;
  if (options.leavesOnRareSide) {
    const auto width = static_cast<NInt>(leafInside ? rng.Between(4, 12) : rng.Between(16, 40));
    hidden.Width = static_cast<NUInt>(width);
    hidden.Low =
        static_cast<NInt>(leafInside ? rng.Between(-24, 12) : -width / 2 + rng.Between(-4, 4));
    return hidden;
  }
  hidden.Low = static_cast<NInt>(rng.Between(options.minLow, options.maxLow));
  hidden.Width = static_cast<NUInt>(rng.Between(0, options.maxWidth));
  if (options.wrappingEvery > 0 && rng.Between(1, options.wrappingEvery) == 1) {
    hidden.Width = UINT32_MAX - static_cast<NUInt>(rng.Between(0, 300));
  }
  return hidden;
}

}  // namespace detail

// Each stage's largest sum, and its threshold as the options' share of it.
template <std::size_t StageCount, std::size_t FeatureCount>
constexpr void SetStageSums(nle::CascadeArrays<StageCount, FeatureCount>& base,
                            const RandomBaseOptions& options) {
  std::size_t next = 0;
  for (std::size_t s = 0; s < StageCount; ++s) {
    NUInt largest = 0;
    for (NUInt i = 0; i < base.featureCounts[s]; ++i, ++next) {
      const NleHiddenFeature& hidden = base.hiddenFeatures[next];
      largest += std::max(hidden.InsideValue, hidden.OutsideValue);
    }
    const double rise = StageCount > 1 ? static_cast<double>(s) / (StageCount - 1) : 0.0;
    const double share = options.firstShare + (options.lastShare - options.firstShare) * rise;
    base.totalErrors[s] = largest;
    base.thresholds[s] = static_cast<NUInt>(largest * share);
  }
}

// A base of the stage sizes: the leading weak classifiers as given, then
// random ones, of which exactly options.repeats take an earlier feature. New
// features get Ids from one past the leading ones' largest on.
template <std::size_t StageCount, std::size_t FeatureCount, std::size_t LeadingCount = 0>
constexpr nle::CascadeArrays<StageCount, FeatureCount> MakeRandomBase(
    const std::array<NUInt, StageCount>& stageSizes, const RandomBaseOptions& options,
    const std::array<WeakClassifier, LeadingCount>& leading = {}) {
  NULong staged = 0;
  for (const NUInt size : stageSizes) staged += size;
  if (staged != FeatureCount || LeadingCount > FeatureCount ||
      options.repeats > FeatureCount - std::max<std::size_t>(LeadingCount, 1)) {
    throw std::invalid_argument("the stage sizes, leading weak classifiers and repeats disagree");
  }
  nle::CascadeArrays<StageCount, FeatureCount> base{};
  base.featureCounts = stageSizes;
  SplitMix64 rng(options.seed);
  NUInt nextId = 0;
  for (std::size_t i = 0; i < LeadingCount; ++i) {
    base.calcFeatures[i] = leading[i].calc;
    base.hiddenFeatures[i] = leading[i].hidden;
    nextId = std::max(nextId, leading[i].calc.Id + 1);
  }
  std::size_t repeatsLeft = options.repeats;
  for (std::size_t i = LeadingCount; i < FeatureCount; ++i) {
    // Selection sampling: exactly repeatsLeft of the remaining places repeat.
    const bool repeats =
        i > 0 && static_cast<std::size_t>(
                     rng.Between(1, static_cast<std::int64_t>(FeatureCount - i))) <= repeatsLeft;
    if (repeats) {
      --repeatsLeft;
      base.calcFeatures[i] = base.calcFeatures[static_cast<std::size_t>(rng.Between(0, i - 1))];
    } else {
      base.calcFeatures[i] = detail::RandomGeometry(rng, options, nextId++);
    }
    base.hiddenFeatures[i] = detail::RandomDecision(rng, options, base.calcFeatures[i]);
  }
  SetStageSums(base, options);
  return base;
}

}  // namespace cascadegen
