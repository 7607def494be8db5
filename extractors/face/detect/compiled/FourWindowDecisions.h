// The decisions of one weak classifier on four windows from their positive
// and negative sums: the two region means by the areas' reciprocals and the
// interval test of WeakClassifier.h, once per window in the scalar twin and
// in the four lanes of SSE2 registers in the vector kernel. Both give the
// same bits: every lane runs the scalar twin's operations, each rounded as
// the scalar one (integer to double is exact, the sum with half a unit, the
// product and the truncation are single IEEE operations in both).
#pragma once

#include "face/detect/cascade/CascadeClassifier.h"
#include "face/detect/cascade/WeakClassifier.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nle {

inline constexpr int kDecisionLanes = 4;

// sums[j] += the decision of the weak classifier on window j.
[[gnu::always_inline]] inline void AddFourDecisionsScalar(const NUInt* positive,
                                                          const NUInt* negative,
                                                          const NleAreaReciprocals& reciprocals,
                                                          const NleHiddenFeature& hidden,
                                                          NUInt* sums) {
  for (int j = 0; j < kDecisionLanes; ++j) {
    sums[j] += Decision(hidden, MeanDifference(positive[j], negative[j], reciprocals));
  }
}

#if defined(__SSE2__)
namespace detail {

// QuotientByReciprocal in four lanes.
[[gnu::always_inline]] inline __m128i QuotientsByReciprocal(__m128i sums, __m128d reciprocal) {
  const __m128d signBit = _mm_set1_pd(-0.0);
  const __m128d half = _mm_set1_pd(0.5);
  const auto quotients = [&](__m128d value) {
    const __m128d halfAway = _mm_or_pd(_mm_and_pd(value, signBit), half);
    return _mm_cvttpd_epi32(_mm_mul_pd(_mm_add_pd(value, halfAway), reciprocal));
  };
  const __m128i low = quotients(_mm_cvtepi32_pd(sums));
  const __m128i high = quotients(_mm_cvtepi32_pd(_mm_shuffle_epi32(sums, 0xEE)));
  return _mm_unpacklo_epi64(low, high);
}

}  // namespace detail

[[gnu::always_inline]] inline void AddFourDecisionsSse2(const NUInt* positive,
                                                        const NUInt* negative,
                                                        const NleAreaReciprocals& reciprocals,
                                                        const NleHiddenFeature& hidden,
                                                        NUInt* sums) {
  // Built in registers: four stores read back as one vector would wait for
  // the stores to retire.
  const auto lanes = [](const NUInt* v) {
    const auto lane = [v](int j) { return _mm_cvtsi32_si128(static_cast<int>(v[j])); };
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(lane(0), lane(1)),
                              _mm_unpacklo_epi32(lane(2), lane(3)));
  };
  const __m128i value =
      _mm_sub_epi32(detail::QuotientsByReciprocal(lanes(positive), _mm_set1_pd(reciprocals.A)),
                    detail::QuotientsByReciprocal(lanes(negative), _mm_set1_pd(reciprocals.B)));
  // value - Low > Width, unsigned, as a signed compare with both sides moved
  // by 2^31.
  const __m128i bias = _mm_set1_epi32(static_cast<int>(0x80000000u));
  const __m128i offset = _mm_sub_epi32(value, _mm_set1_epi32(hidden.Low));
  const __m128i outside =
      _mm_cmpgt_epi32(_mm_xor_si128(offset, bias),
                      _mm_xor_si128(_mm_set1_epi32(static_cast<int>(hidden.Width)), bias));
  const __m128i decisions =
      _mm_or_si128(_mm_and_si128(outside, _mm_set1_epi32(static_cast<int>(hidden.OutsideValue))),
                   _mm_andnot_si128(outside, _mm_set1_epi32(static_cast<int>(hidden.InsideValue))));
  auto* out = reinterpret_cast<__m128i*>(sums);
  _mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), decisions));
}
#endif

// The kernel for this machine.
[[gnu::always_inline]] inline void AddFourDecisions(const NUInt* positive, const NUInt* negative,
                                                    const NleAreaReciprocals& reciprocals,
                                                    const NleHiddenFeature& hidden, NUInt* sums) {
#if defined(__SSE2__)
  AddFourDecisionsSse2(positive, negative, reciprocals, hidden, sums);
#else
  AddFourDecisionsScalar(positive, negative, reciprocals, hidden, sums);
#endif
}

}  // namespace nle
