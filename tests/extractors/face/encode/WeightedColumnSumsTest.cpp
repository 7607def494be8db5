/*
 * Compares two forms of a kernel that computes, for each row, the sum of factors[x] * columns[x *
 * height + row] over the columns first..last. Both get the same random input, and the last row is
 * also checked against a plain loop.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "face/encode/WeightedColumnSums.h"

namespace {

// The vector kernel against its scalar twin, bit for bit, over heights
// with and without rows left over and spans of one to many columns.
TEST(WeightedColumnSums, VectorKernelEqualsItsScalarTwinBitForBit) {
  std::mt19937 rng(8);
  std::uniform_real_distribution<double> factor(-0.1, 0.1), pixel(-255.0, 510.0);
  for (const NUInt height : {1u, 7u, 8u, 9u, 151u, 160u}) {
    for (const auto& [first, last] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{0, 27},
                                      std::pair{1, 27}, std::pair{3, 8}}) {
      std::vector<double> factors(last + 1), columns((last + 1) * height);
      for (double& f : factors) f = factor(rng);
      for (double& p : columns) p = pixel(rng);
      const nle::WeightedColumns in{factors.data(), first, last, columns.data(), height};
      // Different fill values, so a row that neither form writes cannot pass as equal.
      std::vector<double> scalar(height, -1.0), vector(height, -2.0);
      nle::WeightedColumnSumsScalar(in, scalar.data());
#if defined(__SSE2__)
      nle::WeightedColumnSumsSse2(in, vector.data());
      ASSERT_EQ(std::memcmp(scalar.data(), vector.data(), height * sizeof(double)), 0)
          << "height " << height << ", columns " << first << ".." << last;
#endif
      // Starts from the first product and adds columns in rising order, since the exact comparison
      // allows no other rounding.
      double expected = factors[first] * columns[first * height + height - 1];
      for (int x = first + 1; x <= last; ++x) expected += factors[x] * columns[x * height + height - 1];
      EXPECT_EQ(scalar[height - 1], expected);
    }
  }
}

}  // namespace
