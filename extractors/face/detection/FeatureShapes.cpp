#include "FeatureShapes.h"

#include <algorithm>
#include <iterator>

namespace nle {

namespace {

// The bits of the sizes s1 .. s6.
constexpr NByte S1 = 1, S2 = 2, S3 = 4, S4 = 8, S5 = 16, S6 = 32;

constexpr FeatureShape kShapes[] = {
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
};

NLong Rounded(double scale, NByte value) { return static_cast<NLong>(scale * value + 0.5); }

NLong SumOf(NByte bits, const NLong (&sizes)[6]) {
  NLong sum = 0;
  for (int k = 0; k < 6; ++k) {
    if ((bits >> k) & 1) sum += sizes[k];
  }
  return sum;
}

NLong AreaOf(const PlacedRectangle& rectangle) { return rectangle.width * rectangle.height; }

}  // namespace

const FeatureShape* FindFeatureShape(NUInt type) {
  const auto* shape = std::find_if(std::begin(kShapes), std::end(kShapes),
                                   [type](const FeatureShape& s) { return s.type == type; });
  return shape != std::end(kShapes) ? shape : nullptr;
}

PlacedFeature PlaceFeature(const FeatureShape& shape, const NleCalcFeature& feature, double scale) {
  NLong sizes[6];
  for (int k = 0; k < 6; ++k) sizes[k] = Rounded(scale, feature.Sizes[k]);
  const NLong originX = Rounded(scale, feature.X);
  const NLong originY = Rounded(scale, feature.Y);

  PlacedFeature placed{};
  placed.rectangleCount = shape.rectangleCount;
  for (int r = 0; r < shape.rectangleCount; ++r) {
    const ShapeRectangle& bits = shape.rectangles[r];
    placed.rectangles[r] = {originX + SumOf(bits.x, sizes), originY + SumOf(bits.y, sizes),
                            SumOf(bits.width, sizes), SumOf(bits.height, sizes)};
  }
  const PlacedRectangle* rectangles = placed.rectangles;
  if (shape.type < kFirstDisjointType) {
    // The first rectangle encloses the others: its area without theirs.
    NLong inner = 0;
    for (int r = 1; r < shape.rectangleCount; ++r) inner += AreaOf(rectangles[r]);
    placed.areaA = AreaOf(rectangles[0]) - inner;
    placed.areaB = inner;
  } else {
    placed.areaA = AreaOf(rectangles[0]) + AreaOf(rectangles[3]);
    placed.areaB = AreaOf(rectangles[1]) + AreaOf(rectangles[2]);
  }
  return placed;
}

}  // namespace nle
