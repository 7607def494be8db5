// Shape kinds: the feature types grouped by how their value is read from the
// integral image. Compiled cascades store the weak classifiers of every stage
// grouped by kind, so that each group runs one formula without a type test.
//
//   kind 0: type 20, two stacked blocks whose rectangles share their lower
//           corners: 6 integral reads
//   kind 1: type 21, two blocks side by side whose rectangles share their
//           right corners: 6 integral reads
//   kind 2: types 30, 31, 50, a rectangle enclosing another: 8 reads
//   kind 3: type 40, a rectangle enclosing two others: 12 reads
//   kind 4: types 122, 123, two disjoint blocks: 8 reads
//   kind 5: types 132 .. 135, one block against two: 12 reads
//   kind 6: types 141, 142, two blocks against two: 16 reads
//
// Each formula takes its sums in the generic evaluator's modular arithmetic,
// so that every value equals the generic one exactly.
#pragma once

#include <array>

#include "face/detect/cascade/CascadeClassifier.h"
#include "face/detect/cascade/WeakClassifier.h"

inline constexpr int kNleShapeKindCount = 7;

// The number of weak classifiers of each kind in one stage.
using NleKindCounts = std::array<NInt, kNleShapeKindCount>;

namespace nle {

// The kind of a feature type, -1 for a code outside the table.
constexpr int ShapeKindOf(NUInt type) {
  switch (type) {
    case 20:
      return 0;
    case 21:
      return 1;
    case 30:
    case 31:
    case 50:
      return 2;
    case 40:
      return 3;
    case 122:
    case 123:
      return 4;
    case 132:
    case 133:
    case 134:
    case 135:
      return 5;
    case 141:
    case 142:
      return 6;
    default:
      return -1;
  }
}

// The positive and negative sums of a weak classifier of the kind in the
// window. Corners holds four offsets per rectangle: top-left, top-right,
// bottom-left, bottom-right. Always inlined: the point of the kinds is a loop
// body without calls.
template <int Kind>
[[gnu::always_inline]] inline void KindSums(const NleScaledFeature& scaled,
                                            const NleIntegralEntry* window, NUInt& positive,
                                            NUInt& negative) {
  const NInt* q = scaled.Corners;
  const auto at = [window](NInt offset) { return window[offset]; };
  if constexpr (Kind == 0) {
    // The enclosing rectangle without the lower block is the upper block,
    // between the top corners of both.
    positive = at(q[0]) - at(q[1]) - at(q[4]) + at(q[5]);
    negative = RectangleSum(window, q + 4);
  } else if constexpr (Kind == 1) {
    // The enclosing rectangle without the right block is the left block,
    // between the left corners of both.
    positive = at(q[0]) - at(q[2]) - at(q[4]) + at(q[6]);
    negative = RectangleSum(window, q + 4);
  } else if constexpr (Kind == 2) {
    negative = RectangleSum(window, q + 4);
    positive = RectangleSum(window, q) - negative;
  } else if constexpr (Kind == 3) {
    negative = RectangleSum(window, q + 4) + RectangleSum(window, q + 8);
    positive = RectangleSum(window, q) - negative;
  } else if constexpr (Kind == 4) {
    positive = RectangleSum(window, q);
    negative = RectangleSum(window, q + 4);
  } else if constexpr (Kind == 5) {
    positive = RectangleSum(window, q);
    negative = RectangleSum(window, q + 4) + RectangleSum(window, q + 8);
  } else {
    static_assert(Kind == 6);
    positive = RectangleSum(window, q) + RectangleSum(window, q + 12);
    negative = RectangleSum(window, q + 4) + RectangleSum(window, q + 8);
  }
}

// The value of a weak classifier of the kind in the window.
template <int Kind>
[[gnu::always_inline]] inline NInt KindValue(const NleScaledFeature& scaled,
                                             const NleAreaReciprocals& reciprocals,
                                             const NleIntegralEntry* window) {
  NUInt positive = 0;
  NUInt negative = 0;
  KindSums<Kind>(scaled, window, positive, negative);
  return MeanDifference(positive, negative, reciprocals);
}

}  // namespace nle
