#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "face/normalise/WarpRows.h"

namespace {

// Positions inside, on and beyond every edge of the source, NaN positions,
// blank columns and odd widths, with and without depth terms, so that both
// kernels meet every branch.
TEST(WarpRows, VectorKernelEqualsItsScalarTwin) {
  std::mt19937 rng(4121);
  constexpr NUInt kSourceWidth = 37, kSourceHeight = 23, kSourceStride = 41;
  std::vector<NByte> pixels(kSourceStride * kSourceHeight);
  std::uniform_int_distribution<int> pixel(0, 255);
  for (auto& p : pixels) p = static_cast<NByte>(pixel(rng));
  const nfeatures::GrayRaster source{kSourceWidth, kSourceHeight, kSourceStride, pixels.data()};

  std::uniform_real_distribution<double> position(-3.0, 40.0), small(-1.0, 1.0);
  std::bernoulli_distribution blank(0.1), edge(0.1), notANumber(0.02);
  for (NUInt width = 1; width <= 40; ++width) {
    std::vector<double> uFromX(width), uFromZ(width), vFromX(width), vFromZ(width);
    std::vector<NByte> visible(width);
    for (NUInt x = 0; x < width; ++x) {
      uFromX[x] = edge(rng) ? kSourceWidth - 1.0 : position(rng);
      vFromX[x] = edge(rng) ? 0.0 : position(rng) * kSourceHeight / kSourceWidth;
      uFromZ[x] = notANumber(rng) ? std::numeric_limits<double>::quiet_NaN() : small(rng);
      vFromZ[x] = small(rng);
      visible[x] = blank(rng) ? 0 : 1;
    }
    const nle::WarpRowTerms terms{small(rng), small(rng), small(rng), small(rng)};
    // With the depth terms and without them (a map that gives depth no
    // weight).
    for (const bool depth : {true, false}) {
      const nle::WarpColumns columns{uFromX.data(), depth ? uFromZ.data() : nullptr, vFromX.data(),
                                     depth ? vFromZ.data() : nullptr, visible.data()};
      std::vector<NByte> scalar(width), vector(width);
      nle::WarpRowScalar(source, columns, terms, scalar.data(), width);
#if defined(__SSE2__)
      nle::WarpRowSse2(source, columns, terms, vector.data(), width);
      ASSERT_EQ(vector, scalar) << "width " << width << (depth ? "" : ", no depth");
#endif
    }
    // Depth terms that are all zero, of either sign, sample as none do.
    std::vector<double> zeros(width);
    for (double& z : zeros) z = blank(rng) ? -0.0 : 0.0;
    const nle::WarpColumns zeroDepth{uFromX.data(), zeros.data(), vFromX.data(), zeros.data(), visible.data()};
    const nle::WarpColumns noDepth{uFromX.data(), nullptr, vFromX.data(), nullptr, visible.data()};
    std::vector<NByte> withZeros(width), without(width);
    nle::WarpRowScalar(source, zeroDepth, terms, withZeros.data(), width);
    nle::WarpRowScalar(source, noDepth, terms, without.data(), width);
    ASSERT_EQ(withZeros, without) << "width " << width;
  }
}

// The sample of the four neighbours at fractions (0.25, 0.5), truncated.
TEST(WarpRows, SamplesBilinearlyAndTruncates) {
  std::vector<NByte> pixels{10, 20, 30, 40};
  const nfeatures::GrayRaster source{2, 2, 2, pixels.data()};
  const double uFromX[2] = {0.25, 0.25}, zero[2] = {0, 0}, vFromX[2] = {0.5, 1.0};
  const NByte visible[2] = {1, 1};
  const nle::WarpColumns columns{uFromX, zero, vFromX, zero, visible};
  std::vector<NByte> row(2);
  nle::WarpRow(source, columns, {0, 0, 0, 0}, row.data(), 2);
  // 10 + 0.25 * 10 + 0.5 * 20 = 22.5; the second lies on the last line: 0.
  EXPECT_EQ(row, (std::vector<NByte>{22, 0}));
}

// Positions of -0.0 (every term -0.0) lie inside at the first pixel, as 0.0
// does; the vector kernel hands them to the scalar path, which agrees.
TEST(WarpRows, NegativeZeroPositionsSampleTheFirstPixel) {
  std::vector<NByte> pixels{10, 20, 30, 40};
  const nfeatures::GrayRaster source{2, 2, 2, pixels.data()};
  const double negativeZero[5] = {-0.0, -0.0, -0.0, -0.0, -0.0};
  const NByte visible[5] = {1, 1, 1, 1, 1};
  const nle::WarpRowTerms terms{-0.0, -0.0, -0.0, -0.0};
  for (const bool depth : {true, false}) {
    const nle::WarpColumns columns{negativeZero, depth ? negativeZero : nullptr, negativeZero,
                                   depth ? negativeZero : nullptr, visible};
    std::vector<NByte> scalar(5), vector(5);
    nle::WarpRowScalar(source, columns, terms, scalar.data(), 5);
    EXPECT_EQ(scalar, (std::vector<NByte>(5, 10)));
#if defined(__SSE2__)
    nle::WarpRowSse2(source, columns, terms, vector.data(), 5);
    EXPECT_EQ(vector, scalar);
#endif
  }
}

}  // namespace
