// The SSE2 lane arithmetic the orientation kernels share, where it stands
// for an integer division by a shortcut whose exactness rests on the range
// of its operands: checked on every operand of that range.
#include <gtest/gtest.h>

#include <emmintrin.h>

#include "finger/orientation/OrientationLanesSse2.h"

namespace fingertest {
namespace {

using namespace nfe::orientation_lanes;

constexpr NInt kLargestMean = nfe::tensor_detail::kLargestMean;

TEST(OrientationLanes, DivideBy36TruncatesEveryMean) {
  for (NInt n = -kLargestMean; n <= kLargestMean; n += 4) {
    alignas(16) NInt quotients[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(quotients), DivideBy36(_mm_setr_epi32(n, n + 1, n + 2, n + 3)));
    for (NInt lane = 0; lane < 4 && n + lane <= kLargestMean; ++lane)
      ASSERT_EQ(quotients[lane], (n + lane) / 36) << n + lane;
  }
}

}  // namespace
}  // namespace fingertest
