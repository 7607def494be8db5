// The whole-image copies: the valley image is 255 - v at every pixel, for
// widths on either side of the eight bytes the inversion takes at a time.
#include <gtest/gtest.h>

#include "extractors/finger/TestImages.h"
#include "finger/rows/RowOps.h"

namespace fingertest {
namespace {

TEST(RowOps, InvertRowsGivesTheValleyOfEveryPixel) {
  for (const NUInt width : {1u, 7u, 8u, 9u, 23u}) {
    const TestImage source = RandomImage(width, 3, width);
    TestImage inverted(width, 3);
    ASSERT_EQ(nfe::NfeInvertRows(source.Image(), inverted.Image()), N_OK);
    for (NUInt y = 0; y < 3; ++y) {
      for (NUInt x = 0; x < width; ++x) ASSERT_EQ(inverted.At(x, y), 255 - source.At(x, y)) << width;
    }
  }
}

}  // namespace
}  // namespace fingertest
