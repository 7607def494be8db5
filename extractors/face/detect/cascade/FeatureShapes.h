// The fourteen shapes of weak-classifier features: which rectangles a feature
// type places relative to its origin, and how the feature's value is formed
// from their pixel sums.
//
// Types below 100 enclose: the first rectangle contains the others, and the
// value is the mean of the first without the others minus the mean of the
// others. Types from 100 on place disjoint blocks: the first and fourth count
// positively, the second and third negatively. Each mean is an int32 division
// truncating toward zero, by the area of its region.
//
// Everything here is constexpr, so that the compiled cascades can place
// features while they are derived at build time.
#pragma once

#include <array>
#include <cstddef>

#include "face/detect/cascade/CascadeModel.h"

namespace nle {

inline constexpr int kMaxFeatureRectangles = 4;
inline constexpr int kCornersPerRectangle = 4;
inline constexpr NUShort kFirstDisjointType = 100;

// A feature's rectangle as sums of its sizes: each field is a bit set over
// s1 .. s6 (bit k - 1 for s_k), the coordinate being the sum of the sizes
// whose bits are set.
struct ShapeRectangle {
  NByte x;
  NByte y;
  NByte width;
  NByte height;
};

struct FeatureShape {
  NByte type;
  NByte rectangleCount;
  ShapeRectangle rectangles[kMaxFeatureRectangles];

  constexpr NUShort CornerCount() const { return rectangleCount * kCornersPerRectangle; }
};

namespace detail {

constexpr std::array<FeatureShape, 14> MakeFeatureShapes() {
  // The bits of the sizes s1 .. s6.
  constexpr NByte S1 = 1, S2 = 2, S3 = 4, S4 = 8, S5 = 16, S6 = 32;
  return {{
      // Upper block minus lower block.
      {20, 2, {{0, 0, S1, S2 | S3}, {0, S2, S1, S3}}},
      // Left block minus right block.
      {21, 2, {{0, 0, S1 | S2, S3}, {S1, 0, S2, S3}}},
      // Top and bottom bands minus the middle band.
      {30, 2, {{0, 0, S1, S2 | S3 | S4}, {0, S2, S1, S3}}},
      // Left and right bands minus the middle band.
      {31, 2, {{0, 0, S1 | S2 | S3, S4}, {S1, 0, S2, S4}}},
      // 2 x 2 checkerboard: top-left and bottom-right minus the other two.
      {40, 3, {{0, 0, S1 | S2, S3 | S4}, {S1, 0, S2, S3}, {0, S3, S1, S4}}},
      // Surround minus centre.
      {50, 2, {{0, 0, S1 | S2 | S3, S4 | S5 | S6}, {S1, S4, S2, S5}}},
      // Upper block minus lower block, vertical gap s4.
      {122, 2, {{S3, 0, S1, S2}, {S5, S2 | S4, S1, S2}}},
      // Right block minus left block, horizontal gap s4.
      {123, 2, {{S4 | S1, S3, S1, S2}, {0, S5, S1, S2}}},
      // One lower block minus two upper blocks.
      {132, 3, {{S5, S2 | S4, S1, S2}, {S6, 0, S1, S2}, {S6 | S1 | S3, 0, S1, S2}}},
      // One upper block minus two lower blocks.
      {133, 3, {{S5, 0, S1, S2}, {S6, S2 | S4, S1, S2}, {S6 | S1 | S3, S2 | S4, S1, S2}}},
      // One left block minus two right blocks.
      {134, 3, {{0, S5, S1, S2}, {S4 | S1, S6, S1, S2}, {S4 | S1, S6 | S2 | S3, S1, S2}}},
      // One right block minus two left blocks.
      {135, 3, {{S4 | S1, S5, S1, S2}, {0, S6, S1, S2}, {0, S6 | S2 | S3, S1, S2}}},
      // Upper-left and lower-right minus upper-right and lower-left.
      {141, 4,
       {{S6, 0, S1, S2}, {S6 | S1 | S3, 0, S1, S2}, {S5, S2 | S4, S1, S2},
        {S5 | S1 | S3, S2 | S4, S1, S2}}},
      // Right-upper and left-lower minus right-lower and left-upper.
      {142, 4,
       {{S4 | S1, S6, S1, S2}, {S4 | S1, S6 | S2 | S3, S1, S2}, {0, S5, S1, S2},
        {0, S5 | S2 | S3, S1, S2}}},
  }};
}

}  // namespace detail

inline constexpr std::array<FeatureShape, 14> kFeatureShapes = detail::MakeFeatureShapes();

// The index of a type code in kFeatureShapes, or -1 for a code outside the
// table. Compile-time callers use it rather than a pointer that may be null.
constexpr int FeatureShapeIndex(NUInt type) {
  for (std::size_t i = 0; i < kFeatureShapes.size(); ++i) {
    if (kFeatureShapes[i].type == type) return static_cast<int>(i);
  }
  return -1;
}

// The shape of a type code, or nullptr for a code outside the table.
inline const FeatureShape* FindFeatureShape(NUInt type) {
  const int index = FeatureShapeIndex(type);
  return index >= 0 ? &kFeatureShapes[index] : nullptr;
}

struct PlacedRectangle {
  NLong x;
  NLong y;
  NLong width;
  NLong height;

  constexpr NLong Area() const { return width * height; }
};

// A feature at one scale, in pixels relative to the window's top-left corner,
// with the areas its two means divide by.
struct PlacedFeature {
  PlacedRectangle rectangles[kMaxFeatureRectangles];
  int rectangleCount;
  NLong areaA;
  NLong areaB;
};

// Places a feature at scale a: every size and both origin coordinates are
// scaled and rounded separately, trunc(a x s + 0.5), so a scaled feature may
// reach a pixel or two past a scaled window whose base it fits.
constexpr PlacedFeature PlaceFeature(const FeatureShape& shape, const NleCalcFeature& feature,
                                     double scale) {
  const auto rounded = [scale](NByte value) { return static_cast<NLong>(scale * value + 0.5); };
  NLong sizes[6] = {};
  for (int k = 0; k < 6; ++k) sizes[k] = rounded(feature.Sizes[k]);
  const auto sumOf = [&sizes](NByte bits) {
    NLong sum = 0;
    for (int k = 0; k < 6; ++k) {
      if ((bits >> k) & 1) sum += sizes[k];
    }
    return sum;
  };
  const NLong originX = rounded(feature.X);
  const NLong originY = rounded(feature.Y);

  PlacedFeature placed{};
  placed.rectangleCount = shape.rectangleCount;
  for (int r = 0; r < shape.rectangleCount; ++r) {
    const ShapeRectangle& bits = shape.rectangles[r];
    placed.rectangles[r] = {originX + sumOf(bits.x), originY + sumOf(bits.y), sumOf(bits.width),
                            sumOf(bits.height)};
  }
  const PlacedRectangle* rectangles = placed.rectangles;
  if (shape.type < kFirstDisjointType) {
    // The first rectangle encloses the others: its area without theirs.
    NLong inner = 0;
    for (int r = 1; r < shape.rectangleCount; ++r) inner += rectangles[r].Area();
    placed.areaA = rectangles[0].Area() - inner;
    placed.areaB = inner;
  } else {
    placed.areaA = rectangles[0].Area() + rectangles[3].Area();
    placed.areaB = rectangles[1].Area() + rectangles[2].Area();
  }
  return placed;
}

}  // namespace nle
