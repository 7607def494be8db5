// The fourteen shapes of weak-classifier features: which rectangles a feature
// type places relative to its origin, and how the feature's value is formed
// from their pixel sums.
//
// Types below 100 enclose: the first rectangle contains the others, and the
// value is the mean of the first without the others minus the mean of the
// others. Types from 100 on place disjoint blocks: the first and fourth count
// positively, the second and third negatively. Each mean is an int32 division
// truncating toward zero, by the area of its region.
#pragma once

#include "CascadeModel.h"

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

// The shape of a type code, or nullptr for a code outside the table.
const FeatureShape* FindFeatureShape(NUInt type);

struct PlacedRectangle {
  NLong x;
  NLong y;
  NLong width;
  NLong height;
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
PlacedFeature PlaceFeature(const FeatureShape& shape, const NleCalcFeature& feature, double scale);

}  // namespace nle
