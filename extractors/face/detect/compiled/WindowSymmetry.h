// The eight symmetries of a square window, which carry a trained cascade onto
// the cascades of other roll angles, and what they do to one feature.
//
// A symmetry maps the pixel (x, y) of an n x n window by first transposing it
// to (y, x) when it transposes, then mirroring it left-right to (n - 1 - x, y),
// then top-bottom to (x, n - 1 - y), each when it does. A feature is carried
// by mapping its rectangles and expressing them again in one of the fourteen
// feature types. When the mapping carries the region counted positively onto
// the place of the one counted negatively, the value changes sign exactly,
// since each region's mean is truncated on its own.
#pragma once

#include <algorithm>
#include <array>

#include "face/detect/cascade/FeatureShapes.h"

namespace nle {

struct WindowSymmetry {
  bool transposes;
  bool mirrorsLeftRight;
  bool mirrorsTopBottom;
};

// Named by where they take the pixel (x, y) of a window of side n, m = n - 1.
inline constexpr WindowSymmetry kIdentity{false, false, false};                // (x, y)
inline constexpr WindowSymmetry kMirrorLeftRight{false, true, false};          // (m - x, y)
inline constexpr WindowSymmetry kMirrorTopBottom{false, false, true};          // (x, m - y)
inline constexpr WindowSymmetry kHalfTurn{false, true, true};                  // (m - x, m - y)
inline constexpr WindowSymmetry kMirrorMainDiagonal{true, false, false};       // (y, x)
inline constexpr WindowSymmetry kQuarterTurnClockwise{true, true, false};      // (m - y, x)
inline constexpr WindowSymmetry kQuarterTurnAnticlockwise{true, false, true};  // (y, m - x)
inline constexpr WindowSymmetry kMirrorAntiDiagonal{true, true, true};         // (m - y, m - x)

inline constexpr std::array<WindowSymmetry, 8> kWindowSymmetries = {
    kIdentity,           kMirrorLeftRight,      kMirrorTopBottom,          kHalfTurn,
    kMirrorMainDiagonal, kQuarterTurnClockwise, kQuarterTurnAnticlockwise, kMirrorAntiDiagonal};

// A feature carried by a symmetry: its geometry, and whether its value
// changed sign.
struct MappedFeature {
  NleCalcFeature geometry;
  bool regionsExchanged;
};

namespace detail {

// The feature with type and sizes s1 .. s6 taken from the sizes at from.
constexpr MappedFeature Permuted(NleCalcFeature feature, NUInt type, const std::array<int, 6>& from,
                                 bool regionsExchanged) {
  const NleCalcFeature original = feature;
  feature.Type = static_cast<NByte>(type);
  for (int k = 0; k < 6; ++k) feature.Sizes[k] = original.Sizes[from[k]];
  return {feature, regionsExchanged};
}

// Exchanges x and y. Blocks of s1 x s2 pixels turn into blocks of s2 x s1.
constexpr MappedFeature Transposed(NleCalcFeature feature) {
  std::swap(feature.X, feature.Y);
  constexpr std::array<int, 6> kBlocksTurned = {1, 0, 2, 3, 4, 5};
  switch (feature.Type) {
    case 20:  // upper block over lower block: left block beside right block
      return Permuted(feature, 21, {1, 2, 0, 3, 4, 5}, false);
    case 21:
      return Permuted(feature, 20, {2, 0, 1, 3, 4, 5}, false);
    case 30:  // stacked bands: bands side by side
      return Permuted(feature, 31, {1, 2, 3, 0, 4, 5}, false);
    case 31:
      return Permuted(feature, 30, {3, 0, 1, 2, 4, 5}, false);
    case 40:  // the checkerboard keeps its diagonal
      return Permuted(feature, 40, {2, 3, 0, 1, 4, 5}, false);
    case 50:
      return Permuted(feature, 50, {3, 4, 5, 0, 1, 2}, false);
    case 122:  // the upper (positive) block becomes the left one, negative in 123
      return Permuted(feature, 123, {1, 0, 4, 3, 2, 5}, true);
    case 123:
      return Permuted(feature, 122, {1, 0, 4, 3, 2, 5}, true);
    case 132:  // the lower block becomes the right one
      return Permuted(feature, 135, kBlocksTurned, false);
    case 135:
      return Permuted(feature, 132, kBlocksTurned, false);
    case 133:  // the upper block becomes the left one
      return Permuted(feature, 134, kBlocksTurned, false);
    case 134:
      return Permuted(feature, 133, kBlocksTurned, false);
    case 141:  // the rows become columns, the positive pair the negative one
      return Permuted(feature, 142, {1, 0, 2, 3, 5, 4}, true);
    case 142:
      return Permuted(feature, 141, {1, 0, 2, 3, 5, 4}, true);
    default:  // models are checked before they are derived
      return {feature, false};
  }
}

// How far the feature reaches right of its origin at scale 1.
constexpr NLong ExtentRight(const FeatureShape& shape, const NleCalcFeature& feature) {
  const PlacedFeature placed = PlaceFeature(shape, feature, 1.0);
  NLong extent = 0;
  for (int r = 0; r < placed.rectangleCount; ++r) {
    const PlacedRectangle& rectangle = placed.rectangles[r];
    extent = std::max(extent, rectangle.x + rectangle.width);
  }
  return extent - feature.X;
}

// Mirrors the feature left-right inside a window of the width: its extent
// right of the origin becomes the extent right of the new origin.
constexpr MappedFeature MirroredLeftRight(NleCalcFeature feature, NUInt windowWidth) {
  const int shapeIndex = FeatureShapeIndex(feature.Type);
  if (shapeIndex < 0) return {feature, false};  // models are checked before
  const NLong extent = ExtentRight(kFeatureShapes[shapeIndex], feature);
  feature.X = static_cast<NByte>(windowWidth - feature.X - extent);
  NByte* S = feature.Sizes;
  // A row of blocks that starts s_k right of the origin and spans the span
  // starts extent - s_k - span right of the new origin.
  const auto reflectOffset = [&](int k, NLong span) {
    S[k] = static_cast<NByte>(extent - S[k] - span);
  };
  switch (feature.Type) {
    case 21:  // left (positive) block and right block change places
    case 40:
      std::swap(S[0], S[1]);
      return {feature, true};
    case 31:  // left and right bands change places
    case 50:
      std::swap(S[0], S[2]);
      return {feature, false};
    case 122:
      reflectOffset(2, S[0]);
      reflectOffset(4, S[0]);
      return {feature, false};
    case 123:  // right (positive) block and left block change places
      std::swap(S[2], S[4]);
      return {feature, true};
    case 132:
    case 133:
      reflectOffset(4, S[0]);
      reflectOffset(5, 2 * S[0] + S[2]);
      return {feature, false};
    case 134:  // the single block moves from left to right
      return Permuted(feature, 135, {0, 1, 2, 3, 4, 5}, false);
    case 135:
      return Permuted(feature, 134, {0, 1, 2, 3, 4, 5}, false);
    case 141:  // in each row the positive and the negative block change places
      reflectOffset(4, 2 * S[0] + S[2]);
      reflectOffset(5, 2 * S[0] + S[2]);
      return {feature, true};
    case 142:  // the columns change places
      std::swap(S[4], S[5]);
      return {feature, true};
    default:  // 20, 30: blocks and bands span the whole width
      return {feature, false};
  }
}

}  // namespace detail

// The feature carried by the symmetry inside a square window of side n.
constexpr MappedFeature MapFeature(const NleCalcFeature& feature, WindowSymmetry symmetry,
                                   NUInt windowSize) {
  MappedFeature mapped{feature, false};
  const auto then = [&mapped](const MappedFeature& next) {
    mapped.geometry = next.geometry;
    mapped.regionsExchanged = mapped.regionsExchanged != next.regionsExchanged;
  };
  if (symmetry.transposes) then(detail::Transposed(mapped.geometry));
  if (symmetry.mirrorsLeftRight) then(detail::MirroredLeftRight(mapped.geometry, windowSize));
  if (symmetry.mirrorsTopBottom) {
    // Top-bottom is left-right between two transpositions.
    then(detail::Transposed(mapped.geometry));
    then(detail::MirroredLeftRight(mapped.geometry, windowSize));
    then(detail::Transposed(mapped.geometry));
  }
  return mapped;
}

// The decision of a weak classifier whose feature was mapped: when the value
// changed sign the interval is mirrored, Low becoming -Low - Width, so that
// every decision stays the same.
constexpr NleHiddenFeature MapDecision(NleHiddenFeature hidden, const MappedFeature& mapped) {
  hidden.Type = mapped.geometry.Type;
  if (mapped.regionsExchanged) {
    hidden.Low = static_cast<NInt>(0u - static_cast<NUInt>(hidden.Low) - hidden.Width);
  }
  return hidden;
}

}  // namespace nle
