#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "src/filters/kernels/RowKernels.h"

namespace {

using platform::dshow::kernels::BgrxToBgrRowScalar;
using platform::dshow::kernels::BgrxToBgrRowSse2;
using platform::dshow::kernels::Yuy2ToBgrRowScalar;
using platform::dshow::kernels::Yuy2ToBgrRowSse2;

std::vector<BYTE> RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<BYTE> bytes(count);
  for (BYTE& byte : bytes) byte = static_cast<BYTE>(random());
  return bytes;
}

TEST(RowKernelsTest, Sse2KernelsGiveTheScalarTwinsBytesAtEveryWidth) {
  for (std::size_t width = 1; width <= 67; ++width) {
    // Random bytes include every extreme of the clamps. Rows start at odd
    // addresses, the input ends at its buffer (for the address sanitiser),
    // and the output has a guard byte on each side that neither kernel may
    // touch.
    const std::vector<BYTE> bgrx = RandomBytes(width * 4 + 1, static_cast<unsigned>(width));
    std::vector<BYTE> scalar(width * 3 + 2, 0xA5);
    std::vector<BYTE> sse2(width * 3 + 2, 0xA5);
    BgrxToBgrRowScalar(bgrx.data() + 1, scalar.data() + 1, width);
    BgrxToBgrRowSse2(bgrx.data() + 1, sse2.data() + 1, width);
    EXPECT_EQ(scalar, sse2) << "BGRX, width " << width;
    EXPECT_EQ(sse2.front(), 0xA5);
    EXPECT_EQ(sse2.back(), 0xA5);

    if (width % 2 != 0) continue;
    const std::vector<BYTE> yuy2 = RandomBytes(width * 2 + 1, static_cast<unsigned>(width) + 1000);
    std::fill(scalar.begin(), scalar.end(), 0xA5);
    std::fill(sse2.begin(), sse2.end(), 0xA5);
    Yuy2ToBgrRowScalar(yuy2.data() + 1, scalar.data() + 1, width);
    Yuy2ToBgrRowSse2(yuy2.data() + 1, sse2.data() + 1, width);
    EXPECT_EQ(scalar, sse2) << "YUY2, width " << width;
    EXPECT_EQ(sse2.front(), 0xA5);
    EXPECT_EQ(sse2.back(), 0xA5);
  }
}

TEST(RowKernelsTest, VideoRangeBlackWhiteAndPrimariesComeOut) {
  struct Case {
    BYTE y, u, v;
    BYTE b, g, r;
  };
  // BT.601 video range: 16 is black, 235 white; red is Y 81, U 90, V 240.
  const Case cases[] = {{16, 128, 128, 0, 0, 0},
                        {235, 128, 128, 255, 255, 255},
                        {81, 90, 240, 0, 0, 255},
                        {145, 54, 34, 0, 255, 0},
                        {41, 240, 110, 255, 0, 0}};
  for (const Case& c : cases) {
    const BYTE yuy2[8] = {c.y, c.u, c.y, c.v, c.y, c.u, c.y, c.v};
    BYTE bgr[12];
    Yuy2ToBgrRowSse2(yuy2, bgr, 4);
    for (int pixel = 0; pixel < 4; ++pixel) {
      EXPECT_NEAR(bgr[3 * pixel], c.b, 2) << int(c.y);
      EXPECT_NEAR(bgr[3 * pixel + 1], c.g, 2) << int(c.y);
      EXPECT_NEAR(bgr[3 * pixel + 2], c.r, 2) << int(c.y);
    }
  }
}

}  // namespace
