/*
 * Checks the steps that turn a grey picture into an edge map, first singly on small hand-made
 * pictures and then as a whole on drawn eyes. Pixels owns the picture and hands out views of it,
 * so a step that works in place changes the values the test then reads. Painting is the exception:
 * it reads one picture and writes to a clone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "extractors/iris/IrisTestSupport.h"
#include "iris/edges/EdgeMap.h"

namespace iristest {
namespace {

// Rows are packed without padding, so the stride equals the width. Raster and Image point into
// values: they must not outlive this object, nor be used after values is reallocated.
struct Pixels {
  int width;
  int height;
  std::vector<std::uint8_t> values;

  Pixels(int w, int h, std::uint8_t fill) : width(w), height(h), values(std::size_t(w) * h, fill) {}
  std::uint8_t& At(int x, int y) { return values[std::size_t(y) * width + x]; }
  nfeatures::GrayRaster Raster() {
    return {NUInt(width), NUInt(height), NUInt(width), values.data()};
  }
  nee::NeeImage Image() { return {width, height, values.data()}; }
};

// The painted clone of an input.
Pixels Painted(Pixels& input) {
  // Starting from a copy lets pixels outside the highlights keep the input's value.
  Pixels clone = input;
  EXPECT_EQ(nee::NeePaintHighlights(input.Raster(), clone.Image()), N_OK);
  return clone;
}

TEST(IrisEdgeMap, HighlightsAbove220AndThreePixelsAroundArePainted) {
  struct Case {
    std::uint8_t spot;
    std::uint8_t paintedSpot;
    std::uint8_t paintedThreeLeft;
  };
  // A darker pixel three to the left lies inside the widened highlight of a
  // 221 and becomes the line between the flanking values (100); the one four
  // to the left flanks the run and stays.
  const Case cases[] = {{221, 100, 100}, {220, 220, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.spot});
    // With 221 at column 20 the run covers columns 17 to 23, and the 100s at columns 16 and 24
    // flank it. With 220 there is no run, so the 50 at column 17 survives.
    Pixels input(40, 20, 100);
    input.At(20, 10) = c.spot;
    input.At(17, 10) = 50;
    input.At(16, 10) = 100;
    Pixels clone = Painted(input);
    EXPECT_EQ(clone.At(20, 10), c.paintedSpot);
    EXPECT_EQ(clone.At(17, 10), c.paintedThreeLeft);
    EXPECT_EQ(clone.At(16, 10), 100);
  }
}

TEST(IrisEdgeMap, RunsAreInterpolatedAndARunAtTheLastColumnStays) {
  Pixels input(40, 9, 0);
  for (int y = 0; y < 9; ++y) {
    // The ramp ends at 156, well below a highlight, so only the two pixels set to 250 start runs.
    for (int x = 0; x < 40; ++x) input.At(x, y) = static_cast<std::uint8_t>(4 * x);
  }
  input.At(20, 4) = 250;
  input.At(39, 4) = 250;
  Pixels clone = Painted(input);
  // Between 16 (64) and 24 (96): the line 64 + 4k.
  for (int x = 16; x <= 24; ++x) EXPECT_EQ(clone.At(x, 4), 4 * x) << x;
  // Open to the row's end: no right-hand value, nothing painted.
  EXPECT_EQ(clone.At(39, 4), 250);
  // Column 37 lies within three pixels of the highlight at 39, yet keeps its 4 * 37 = 148 because
  // that run is not painted.
  EXPECT_EQ(clone.At(37, 4), 148);
}

TEST(IrisEdgeMap, DeinterlacingHalvesA640By480Image) {
  EyeShape shape;
  shape.width = 640;
  shape.height = 480;
  shape.pupil = {320, 240, 50};
  shape.iris = {320, 240, 160};
  std::vector<std::uint8_t> pixels = DrawEye(shape);
  nee::NeeEdgeMap map;
  // The second argument asks for halving. Grey picture and edges must come back in the same size,
  // so that a position means the same in both.
  ASSERT_EQ(nee::NeeBuildEdgeMap(RasterOf(shape, pixels), true, &map), N_OK);
  EXPECT_EQ(map.gray.width, 320);
  EXPECT_EQ(map.gray.height, 240);
  EXPECT_EQ(map.edges.width, 320);
  EXPECT_EQ(map.edges.height, 240);
}

TEST(IrisEdgeMap, HalvingTakesEveryOtherPixelOfEveryOtherRow) {
  Pixels input(5, 5, 0);
  // Each pixel holds its own index, so the result shows where it was taken from: output (1, 1) is
  // input (2, 2), 2 * 5 + 2 = 12. The odd last row and column are dropped.
  for (int i = 0; i < 25; ++i) input.values[i] = static_cast<std::uint8_t>(i);
  nee::NeeImage image = input.Image();
  nee::NeeHalveImage(image);
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  // The halved rows are packed at the front of the same buffer, now two pixels apart. The Pixels
  // object still has width 5, so its At would read the wrong places.
  EXPECT_EQ(std::vector<int>(input.values.begin(), input.values.begin() + 4),
            (std::vector<int>{0, 2, 10, 12}));
}

// Rows that differ and columns that do not: every gx is exactly 0, so every
// pixel keeps magnitude 0 although gy is not 0.
TEST(IrisEdgeMap, AZeroHorizontalDifferenceLeavesNoMagnitude) {
  Pixels input(32, 32, 0);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) input.At(x, y) = static_cast<std::uint8_t>(7 * y);
  }
  const std::size_t n = input.values.size();
  // The outputs checked below start at 9, so a zero proves that the call wrote it.
  std::vector<float> smoothed(n), magnitude(n, 9), orientation(n, 9), gx(n, 9), gy(n), direction(n);
  const nee::NeeImage image = input.Image();
  ASSERT_EQ(nee::NeeGradient(&image, 5, smoothed.data(), magnitude.data(), orientation.data(),
                        gx.data(), gy.data(), direction.data()),
            N_OK);
  for (std::size_t i = 0; i < n; ++i) {
    ASSERT_EQ(magnitude[i], 0.0F) << i;
    ASSERT_EQ(orientation[i], 0.0F) << i;
    ASSERT_EQ(gx[i], 0.0F) << i;
  }
  EXPECT_EQ(nee::NeeGradient(nullptr, 5, smoothed.data(), magnitude.data(), orientation.data(),
                        gx.data(), gy.data(), direction.data()),
            N_E_ARGUMENT_NULL);
}

TEST(IrisEdgeMap, GradientPointsToTheBrighterSide) {
  Pixels input(32, 32, 0);
  for (int y = 0; y < 32; ++y) {
    for (int x = 16; x < 32; ++x) input.At(x, y) = 200;
  }
  const std::size_t n = input.values.size();
  std::vector<float> smoothed(n), magnitude(n), orientation(n), gx(n), gy(n), direction(n);
  const nee::NeeImage image = input.Image();
  ASSERT_EQ(nee::NeeGradient(&image, 5, smoothed.data(), magnitude.data(), orientation.data(),
                        gx.data(), gy.data(), direction.data()),
            N_OK);
  // Row 16, column 16: the first bright column, far from the picture's border. Brightness rises
  // along x only, so the direction is 0.
  const std::size_t at = 16 * 32 + 16;
  EXPECT_GT(magnitude[at], 0);
  EXPECT_GT(gx[at], 0);
  EXPECT_NEAR(direction[at], 0, 1e-5);
  EXPECT_NEAR(orientation[at], 0, 1e-3);
}

// The low threshold comes before the high one. The first call has low above high, the second a
// negative low, and the third a negative high, which is also below low.
TEST(IrisEdgeMap, HysteresisRefusesInvertedOrNegativeThresholds) {
  Pixels input(8, 8, 0);
  std::vector<float> magnitude(64, 0.5F);
  const nee::NeeImage image = input.Image();
  EXPECT_EQ(nee::NeeHysteresis(image, magnitude.data(), 0.2F, 0.1F), N_E_ARGUMENT);
  EXPECT_EQ(nee::NeeHysteresis(image, magnitude.data(), -0.1F, 0.1F), N_E_ARGUMENT);
  EXPECT_EQ(nee::NeeHysteresis(image, magnitude.data(), 0.1F, -0.1F), N_E_ARGUMENT);
}

// One seed above high grows along its 8-connected pixels above low; a pixel
// above low that touches no seed stays out.
TEST(IrisEdgeMap, HysteresisGrowsFromSeedsThroughLowPixels) {
  Pixels input(8, 6, 0);
  std::vector<float> magnitude(48, 0);
  const auto at = [](int x, int y) { return std::size_t(y) * 8 + x; };
  // The seed reaches (3, 3) diagonally and (4, 3) through it. (6, 1) is above low but has no
  // marked neighbour. (5, 4) touches (4, 3) but equals low, and the comparison is strict, so it
  // stays out.
  magnitude[at(2, 2)] = 0.9F;
  magnitude[at(3, 3)] = 0.13F;
  magnitude[at(4, 3)] = 0.13F;
  magnitude[at(6, 1)] = 0.14F;
  magnitude[at(5, 4)] = 0.12F;
  ASSERT_EQ(nee::NeeHysteresis(input.Image(), magnitude.data(), 0.12F, 0.15F), N_OK);
  std::vector<std::size_t> edges;
  for (std::size_t i = 0; i < 48; ++i) {
    // The picture is overwritten with the result: 255 for an edge, 0 elsewhere.
    if (input.values[i] == 255) {
      edges.push_back(i);
    } else {
      EXPECT_EQ(input.values[i], 0);
    }
  }
  EXPECT_EQ(edges, (std::vector<std::size_t>{at(2, 2), at(3, 3), at(4, 3)}));
}

TEST(IrisEdgeMap, NoEdgeLiesWithinTwoPixelsOfTheBorder) {
  EyeShape cut;
  // Pupil and iris run off the image's edges.
  cut.pupil = {20, 20, 30};
  cut.iris = {20, 20, 110};
  const EyeShape shapes[] = {EyeShape{}, cut};
  for (const EyeShape& shape : shapes) {
    // The margin is counted in pixels of the edge map itself, so it has to hold both for the
    // halved map and for the full-size one.
    for (const bool halve : {true, false}) {
      std::vector<std::uint8_t> pixels = DrawEye(shape);
      nee::NeeEdgeMap map;
      ASSERT_EQ(nee::NeeBuildEdgeMap(RasterOf(shape, pixels), halve, &map), N_OK);
      const nee::NeeImage& e = map.edges;
      int edges = 0;
      for (int y = 0; y < e.height; ++y) {
        for (int x = 0; x < e.width; ++x) {
          if (e.At(x, y) == 0) continue;
          ++edges;
          EXPECT_EQ(e.At(x, y), 255);
          ASSERT_TRUE(x >= 2 && y >= 2 && x < e.width - 2 && y < e.height - 2) << x << "," << y;
        }
      }
      // An empty map would pass the border check without testing anything.
      EXPECT_GT(edges, 100);
    }
  }
}

// A flat magnitude map has no range to divide by: it becomes all 0 (the
// quotient 0 / 0 would be NaN and later an undefined conversion).
TEST(IrisEdgeMap, FlatMapsNormaliseAndStretchToZero) {
  Pixels input(6, 5, 77);
  std::vector<float> magnitude(30, 0.25F);
  nee::NeeNormalizeMagnitude(magnitude.data(), input.Image(), 1.2F);
  for (float v : magnitude) EXPECT_EQ(v, 0.0F);
  nee::NeeStretchContrast(input.Image());
  for (std::uint8_t v : input.values) EXPECT_EQ(v, 0);
}

TEST(IrisEdgeMap, ContrastStretchesToTheFullRangeAndMagnitudesToOne) {
  Pixels input(3, 1, 0);
  input.values = {50, 90, 150};
  nee::NeeStretchContrast(input.Image());
  // The least value goes to 0 and the greatest to 255; between them (90 - 50) * 255 / 100 = 102.
  EXPECT_EQ(input.values, (std::vector<std::uint8_t>{0, 102, 255}));
  std::vector<float> magnitude = {1, 2, 3};
  nee::NeeNormalizeMagnitude(magnitude.data(), input.Image(), 1.2F);
  EXPECT_EQ(magnitude[0], 0.0F);
  // The middle value is first scaled to (2 - 1) / (3 - 1) = 0.5, then raised to 1 / 1.2, which
  // lifts it to about 0.56. The ends 0 and 1 are unchanged by the power.
  EXPECT_FLOAT_EQ(magnitude[1], std::pow(0.5F, 1 / 1.2F));
  EXPECT_EQ(magnitude[2], 1.0F);
}

}  // namespace
}  // namespace iristest
