/*
 * Tests the kernel that computes one row of an integral image from a row of pixels and the row of
 * entries above it. The vector version has to match the scalar one exactly, and a small worked row
 * fixes the meaning of the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "face/detect/cascade/IntegralRows.h"

namespace {

// Widths around the vector step, bright and random pixels, and rows above
// close to the 32-bit wrap, so that the running carry and the wrap show.
TEST(IntegralRows, VectorKernelEqualsItsScalarTwin) {
  std::mt19937 rng(2611);
  std::uniform_int_distribution<int> pixel(0, 255);
  std::uniform_int_distribution<NleIntegralEntry> entry(0xFFFF0000u, 0xFFFFFFFFu);
  for (std::size_t width = 1; width <= 70; ++width) {
    for (const bool bright : {false, true}) {
      std::vector<NByte> pixels(width);
      std::vector<NleIntegralEntry> above(width);
      for (auto& p : pixels) p = static_cast<NByte>(bright ? 255 : pixel(rng));
      for (auto& a : above) a = entry(rng);
      std::vector<NleIntegralEntry> scalar(width), vector(width);
      // The scalar row is the reference; the comparison with it is compiled only where SSE2 is
      // available.
      nle::IntegralRowScalar(pixels.data(), above.data(), scalar.data(), width);
#if defined(__SSE2__)
      nle::IntegralRowSse2(pixels.data(), above.data(), vector.data(), width);
      ASSERT_EQ(vector, scalar) << "width " << width << (bright ? ", all 255" : "");
#endif
    }
  }
}

TEST(IntegralRows, EachEntryIsTheEntryAbovePlusTheRunningSum) {
  // The running sums are 1, 3, 6 and 256. The last entry wraps: 0xFFFFFFFF + 256 gives 255 in 32
  // bits.
  const std::vector<NByte> pixels{1, 2, 3, 250};
  const std::vector<NleIntegralEntry> above{10, 20, 30, 0xFFFFFFFFu};
  std::vector<NleIntegralEntry> row(4);
  nle::IntegralRow(pixels.data(), above.data(), row.data(), row.size());
  EXPECT_EQ(row, (std::vector<NleIntegralEntry>{11, 23, 36, 255}));
}

}  // namespace
