#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "face/detect/compiled/FourWindowDecisions.h"

namespace {

// The vector kernel against its scalar twin, bit for bit, and the scalar
// twin against the division of the generic evaluator: sums of either sign,
// multiples of the area and their neighbours, the ends of the 32-bit range,
// random sums; intervals that hold some lanes and not others.
TEST(FourWindowDecisions, VectorKernelEqualsItsScalarTwinBitForBit) {
  std::mt19937 rng(27);
  std::uniform_int_distribution<NUInt> anySum;
  std::uniform_int_distribution<NInt> anyLow(-300, 300);
  std::uniform_int_distribution<NUInt> anyWidth(0, 400);
  const NInt areas[] = {2, 3, 49, 576, 36864, 147456, 999983, INT32_MAX};
  for (const NInt areaA : areas) {
    for (const NInt areaB : {NInt{2}, NInt{576}, NInt{46337}, INT32_MAX}) {
      const NleAreaReciprocals reciprocals{1.0 / areaA, 1.0 / areaB};
      const auto a = static_cast<NUInt>(areaA);
      const NUInt edges[] = {0u,     1u,         0u - 1u,        a,          a - 1u, a + 1u,
                             0u - a, 0u - a - 1, 0u - a + 1,     INT32_MAX, 1u << 31, 255u * a};
      for (int round = 0; round < 40; ++round) {
        NUInt positive[nle::kDecisionLanes];
        NUInt negative[nle::kDecisionLanes];
        for (int j = 0; j < nle::kDecisionLanes; ++j) {
          positive[j] = round < 10 ? edges[(round + j) % std::size(edges)] : anySum(rng);
          negative[j] = round < 10 ? edges[(round * 3 + j) % std::size(edges)] : anySum(rng);
        }
        const NleHiddenFeature hidden{20, 8, anyLow(rng), anyWidth(rng), 5195338u, 0u - 77u};
        NUInt scalar[nle::kDecisionLanes] = {1, 2, 3, 0u - 1u};
        NUInt vector[nle::kDecisionLanes] = {1, 2, 3, 0u - 1u};
        nle::AddFourDecisionsScalar(positive, negative, reciprocals, hidden, scalar);
        // The form the detector runs: the SSE2 kernel wherever the compiler
        // has SSE2, the scalar twin elsewhere.
        nle::AddFourDecisions(positive, negative, reciprocals, hidden, vector);
        for (int j = 0; j < nle::kDecisionLanes; ++j) {
          ASSERT_EQ(vector[j], scalar[j]) << positive[j] << " / " << areaA << ", " << negative[j]
                                          << " / " << areaB << ", lane " << j;
          const NUInt start[nle::kDecisionLanes] = {1, 2, 3, 0u - 1u};
          const NInt value = nle::MeanDifference(positive[j], negative[j], areaA, areaB);
          EXPECT_EQ(scalar[j] - start[j], nle::Decision(hidden, value));
        }
      }
    }
  }
}

}  // namespace
