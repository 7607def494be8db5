// The step a trace takes from a pattern against the neighbours themselves:
// for every neighbourhood, the first ridge pixel in step order.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "extractors/finger/TestImages.h"
#include "finger/skeleton/SkeletonPixels.h"

namespace fingertest {
namespace {

TEST(SkeletonPixels, StepByPatternGoesToTheFirstRidgeNeighbourInStepOrder) {
  for (NUInt pattern = 0; pattern < 256; ++pattern) {
    TestImage image(3, 3, nfe::kBackgroundPixel);
    for (NUInt k = 0; k < 8; ++k) {
      if ((pattern >> k & 1) != 0) image.At(1 + nfe::kRing[k].dx, 1 + nfe::kRing[k].dy) = nfe::kRidgePixel;
    }
    ASSERT_EQ(nfe::PatternAt(image.Image(), 1, 1), pattern);
    NInt x = 1, y = 1;
    const bool moved = nfe::StepByPattern(pattern, x, y);
    const nfe::PixelOffset* first = std::find_if(std::begin(nfe::kStepOrder), std::end(nfe::kStepOrder),
                                                 [&](nfe::PixelOffset step) {
                                                   return nfe::IsRidge(image.At(1 + step.dx, 1 + step.dy));
                                                 });
    ASSERT_EQ(moved, first != std::end(nfe::kStepOrder)) << pattern;
    // Without a ridge neighbour the point stays where it is: the traces
    // step on regardless and then read the same pixel again.
    const std::pair expected = moved ? std::pair{1 + first->dx, 1 + first->dy} : std::pair{1, 1};
    EXPECT_EQ((std::pair{x, y}), expected) << pattern;
  }
}

}  // namespace
}  // namespace fingertest
