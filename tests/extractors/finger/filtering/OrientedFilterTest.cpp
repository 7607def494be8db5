// The oriented filters against a filter written here from the definition
// (a second image, every tap tested), on random images small and large
// enough for both the interior and the border paths, and the cases whose
// answers are known.
#include <gtest/gtest.h>

#include <vector>

#include "extractors/finger/TestImages.h"
#include "finger/filtering/FilteringLevels.h"
#include "finger/filtering/OrientedFilter.h"
#include "finger/filtering/OrientedKernels.h"
#include "finger/orientation/PixelOrientations.h"

namespace fingertest {
namespace {

using nfe::KernelSetKind;

// One pass from the definition: pixel (x, y) along orientation(x, y), or
// left when that is negative.
template <typename Row>
TestImage DirectFilter(const TestImage& source, const Row* kernels, NInt total, NInt reach,
                       const std::function<NInt(NInt x, NInt y)>& orientation) {
  const NInt width = source.Width();
  const NInt height = source.Height();
  // Every pixel is computed from the source and stored in a new image, so no filtered value feeds
  // into another; the filters under test have to give the same result in place.
  return MakeImage(width, height, [&](NInt x, NInt y) {
    const NInt o = orientation(x, y);
    // The braces widen the pixel to NInt, because both returns of the lambda must have one type.
    if (o < 0) return NInt{source.At(x, y)};
    const Row& kernel = kernels[o];
    NInt sum = kernel.centre * source.At(x, y);
    // The weights actually used are summed along with the pixels, so that the divisor fits the
    // taps that remain at a border.
    NInt used = kernel.centre;
    for (NInt i = 0; i < kernel.count; ++i) {
      // The table holds one tap of each opposite pair; the sign gives its mirror image, and the
      // centre is counted once, outside the loop.
      for (NInt sign : {1, -1}) {
        const NInt tx = x + sign * kernel.taps[i].dx;
        const NInt ty = y + sign * kernel.taps[i].dy;
        // A tap outside the image drops out of both the sum and the divisor, rather than counting
        // as black and darkening the border.
        if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
        sum += kernel.taps[i].weight * source.At(tx, ty);
        used += kernel.taps[i].weight;
      }
    }
    // At least reach pixels from every side no tap can be dropped, so the weights must add up to
    // the fixed total. This also checks the kernel tables themselves.
    const bool interior = x >= reach && y >= reach && x + reach < width && y + reach < height;
    if (interior) {
      EXPECT_EQ(used, total);
    }
    // The division truncates, and the filters are compared with it exactly, not within a
    // tolerance.
    return sum / used;
  });
}

TestImage DirectFilter(const TestImage& source, KernelSetKind kind,
                       const std::function<NInt(NInt x, NInt y)>& orientation) {
  return kind == KernelSetKind::kLong
             ? DirectFilter(source, nfe::kLongKernels, nfe::kLongKernelSum, nfe::kLongKernelReach, orientation)
             : DirectFilter(source, nfe::kShortKernels, nfe::kShortKernelSum, nfe::kShortKernelReach, orientation);
}

// The orientation field the iterated passes re-estimate.
TestImage OrientationsOf(const TestImage& image, NInt window, bool useOldOrients) {
  // The estimate is given a copy, so the caller's image is still intact as the source of the
  // filter pass that follows.
  TestImage coherence(image);
  TestImage orientations(image.Width(), image.Height());
  EXPECT_EQ(nfe::NfePixelOrientations(coherence.Image(), orientations.Image(), window, {0, useOldOrients}), N_OK);
  return orientations;
}

// Each level of the recursion estimates orientations from the current image, filters all of it
// along them and hands the result on. With two passes the second therefore follows the
// orientations of the once-filtered image, not of the original.
TestImage DirectIterated(const TestImage& image, NInt window, bool useOld, KernelSetKind kind, int passes) {
  if (passes == 0) return TestImage(image);
  const TestImage orientations = OrientationsOf(image, window, useOld);
  return DirectIterated(DirectFilter(image, kind, [&](NInt x, NInt y) { return orientations.At(x, y) & 127; }),
                        window, useOld, kind, passes - 1);
}

TEST(OrientedFilter, SinglePassEqualsTheDefinitionInsideAndAtTheBorder) {
  // Only some sizes leave room for an interior. The long kernels reach at least five columns, so
  // the 5 x 4 image is all border, and in the image one pixel wide every tap off the column is
  // dropped.
  for (const auto& [width, height] : {std::pair{37u, 29u}, {5u, 4u}, {1u, 9u}, {13u, 13u}}) {
    const TestImage original = RandomImage(width, height, width * 7 + height);
    // The seeds differ, 288 and 182 for 37 x 29, so the orientations are not the same noise as the
    // pixels. Their bit 7 is random too, and the expected image masks it off: this filter does not
    // skip such pixels.
    const TestImage orientations = RandomImage(width, height, width + height * 5);
    for (KernelSetKind kind : {KernelSetKind::kLong, KernelSetKind::kShort}) {
      TestImage image(original);
      ASSERT_EQ(nfe::NfeOrientedFilter(orientations.Image(), image.Image(), kind), N_OK);
      const TestImage expected =
          DirectFilter(original, kind, [&](NInt x, NInt y) { return orientations.At(x, y) & 127; });
      EXPECT_EQ(image.Pixels(), expected.Pixels()) << width << " x " << height;
    }
  }
}

TEST(OrientedFilter, OrientationZeroOfTheLongSetAveragesElevenPixelsOfTheRow) {
  const TestImage original = RandomImage(30, 15, 61);
  TestImage image(original);
  ASSERT_EQ(nfe::NfeOrientedFilter(TestImage(30, 15, 0).Image(), image.Image(), KernelSetKind::kLong), N_OK);
  for (NInt y = 0; y < 15; ++y) {
    // Columns 5 to 24 of 30 have all eleven pixels inside the image. The rows need no such margin,
    // as this kernel stays within its row.
    for (NInt x = 5; x < 25; ++x) {
      NInt sum = 0;
      for (NInt i = x - 5; i <= x + 5; ++i) sum += original.At(i, y);
      EXPECT_EQ(image.At(x, y), sum / 11) << x << ", " << y;
    }
  }
}

TEST(OrientedFilter, IteratedPassesFilterAlongTheReestimatedOrientationEvenWithTinyWindows) {
  // Windows below the kernel's reach (0 and 1) still filter from whole
  // kernel rows: the pass keeps its own ring of rows.
  const TestImage original = Stripes(40, 32, 1.0, 0.4, 7.0);
  for (KernelSetKind kind : {KernelSetKind::kLong, KernelSetKind::kShort}) {
    for (const auto& [window, useOld] : {std::pair{0, false}, {1, true}, {4, false}, {7, true}}) {
      TestImage image(original);
      ASSERT_EQ(nfe::NfeIteratedOrientedFilter(image.Image(), window, 2, useOld, kind), N_OK);
      // Two passes are the fewest that show whether the orientations are estimated again in
      // between.
      const TestImage expected = DirectIterated(original, window, useOld, kind, 2);
      EXPECT_EQ(image.Pixels(), expected.Pixels()) << "window " << window;
    }
  }
  TestImage image(original);
  ASSERT_EQ(nfe::NfeIteratedOrientedFilter(image.Image(), 8, 0, false, KernelSetKind::kLong), N_OK);
  EXPECT_EQ(image.Pixels(), original.Pixels()) << "no iterations, no change";
}

// With every pixel 173 the result is 173 * used / used, which is exact for any orientation and any
// number of dropped taps; a wrong divisor would show at once.
TEST(OrientedFilter, AConstantImageStaysConstantThroughEveryFilter) {
  const TestImage orientations = RandomImage(23, 19, 71);
  const TestImage flat(23, 19, 173);
  const std::vector<NByte> expected(23 * 19, 173);
  for (KernelSetKind kind : {KernelSetKind::kLong, KernelSetKind::kShort}) {
    TestImage image(flat);
    ASSERT_EQ(nfe::NfeOrientedFilter(orientations.Image(), image.Image(), kind), N_OK);
    EXPECT_EQ(image.Pixels(), expected);
    ASSERT_EQ(nfe::NfeIteratedOrientedFilter(image.Image(), 3, 2, false, kind), N_OK);
    EXPECT_EQ(image.Pixels(), expected);
  }
  TestImage image(flat);
  // The levels run through 0 to 7, so pixels left alone and pixels filtered up to seven times lie
  // side by side. The map is not const because the filter writes to it.
  TestImage levels = MakeImage(23, 19, [](NInt x, NInt y) { return (x * 3 + y) % 8; });
  ASSERT_EQ(nfe::NfeAdaptiveFilter(image.Image(), orientations.Image(), levels.Image()), N_OK);
  EXPECT_EQ(image.Pixels(), expected);
}

}  // namespace
}  // namespace fingertest
