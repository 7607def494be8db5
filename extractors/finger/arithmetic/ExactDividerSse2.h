// The exact division of ExactDivider, four 32-bit lanes at a time: the
// products of the multiplier with the even and the odd lanes are formed
// 64 bits wide and shifted, as the scalar division does; and the exact
// quotient of two lanes.
#pragma once

#include <emmintrin.h>

#include "finger/arithmetic/ExactDivider.h"

namespace nfe {

class ExactDividerSse2 {
 public:
  explicit ExactDividerSse2(const ExactDivider& divider)
      : multiplier_(_mm_set1_epi64x(static_cast<long long>(divider.Multiplier()))),
        shift_(_mm_cvtsi32_si128(divider.Shift())) {}

  // n / divisor in each lane, for 0 <= n < 2^31.
  __m128i Divide(__m128i n) const {
    const __m128i even = _mm_srl_epi64(_mm_mul_epu32(n, multiplier_), shift_);
    const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(n, 32), multiplier_), shift_);
    return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
  }

  // n / divisor truncated towards zero in each lane, for |n| < 2^31.
  __m128i DivideTruncating(__m128i n) const {
    const __m128i sign = _mm_srai_epi32(n, 31);
    const __m128i quotient = Divide(_mm_sub_epi32(_mm_xor_si128(n, sign), sign));
    return _mm_sub_epi32(_mm_xor_si128(quotient, sign), sign);
  }

 private:
  __m128i multiplier_;
  __m128i shift_;
};

// a / b truncated in each lane, for 0 <= a < 2^31 and 0 < b < 2^31 (lanes
// where b is 0 give garbage): the quotient of double-precision division,
// truncated, is exact, since a quotient a / b that is not whole lies at
// least 1/b from the next whole number and its rounding error is below
// a 2^-53 / b.
inline __m128i DivideLanes(__m128i a, __m128i b) {
  const auto high = [](__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 2, 3, 2)); };
  const __m128d low = _mm_div_pd(_mm_cvtepi32_pd(a), _mm_cvtepi32_pd(b));
  const __m128d top = _mm_div_pd(_mm_cvtepi32_pd(high(a)), _mm_cvtepi32_pd(high(b)));
  return _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(top));
}

}  // namespace nfe
