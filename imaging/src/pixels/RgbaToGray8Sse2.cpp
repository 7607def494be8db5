// RGB32 with straight alpha to GRAY8, composited over black, in SSE2:
// IntegerSamples.h's 8-bit quotient q = floor(s / 255000) with
// s = (299 R + 587 G + 114 B) A + 127500 < 2^26, four pixels per vector.
// Blocks holding an exact half (s a multiple of 255000), which the general
// path's doubles decide, go to the scalar twin whole.
#include <emmintrin.h>

#include "pixels/DirectConverters.h"
#include "pixels/VectorInline.h"

namespace nraster {
namespace {

struct Quotients {
  __m128i gray;
  __m128i halves;  // all ones in the lanes where s / 255000 is a whole number
};

// The weighted sum times alpha, plus 127500, of four pixels R G B A. Red
// and blue sit in the even bytes, green and alpha in the odd ones, so one
// mask and one shift give 16-bit lanes that madd weighs. The product with
// alpha (< 2^26) is taken in 16-bit halves: the sum is below 2^18, so its
// high half times alpha stays below 2^16.
N_VECTOR_INLINE __m128i ShiftedWeighted(__m128i pixels) {
  const __m128i redBlue = _mm_and_si128(pixels, _mm_set1_epi16(0x00FF));
  const __m128i greenAlpha = _mm_srli_epi16(pixels, 8);
  const __m128i weighted = _mm_add_epi32(_mm_madd_epi16(redBlue, _mm_set1_epi32(114 << 16 | 299)),
                                         _mm_madd_epi16(greenAlpha, _mm_set1_epi32(587)));
  const __m128i alpha = _mm_srli_epi32(pixels, 24);
  const __m128i alphaTwice = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
  const __m128i low = _mm_mullo_epi16(weighted, alphaTwice);
  const __m128i carry = _mm_slli_epi32(_mm_mulhi_epu16(weighted, alphaTwice), 16);
  return _mm_add_epi32(_mm_add_epi32(low, carry), _mm_set1_epi32(127500));
}

// floor(s / 255000). The single-precision estimate of (s - 64) / 255000 is
// within 10^-4 of the exact one, so it truncates to q or q - 1; the
// remainder s - 255000 q' (q' * 8 times 31875 in one madd) tells which.
N_VECTOR_INLINE Quotients Divided(__m128i shifted) {
  const __m128i divisor = _mm_set1_epi32(255000);
  const __m128 estimate = _mm_mul_ps(_mm_cvtepi32_ps(_mm_sub_epi32(shifted, _mm_set1_epi32(64))),
                                     _mm_set1_ps(1.0f / 255000.0f));
  __m128i quotient = _mm_cvttps_epi32(estimate);
  __m128i remainder = _mm_sub_epi32(
      shifted, _mm_madd_epi16(_mm_slli_epi32(quotient, 3), _mm_set1_epi32(31875)));
  const __m128i oneShort = _mm_cmpgt_epi32(remainder, _mm_set1_epi32(254999));
  quotient = _mm_sub_epi32(quotient, oneShort);
  remainder = _mm_sub_epi32(remainder, _mm_and_si128(oneShort, divisor));
  return {quotient, _mm_cmpeq_epi32(remainder, _mm_setzero_si128())};
}

}  // namespace

void Rgba32ToGray8Sse2(const NByte* rgba, NByte* gray, std::size_t count) {
  std::size_t x = 0;
  for (; x + 16 <= count; x += 16) {
    Quotients quads[4];
#pragma GCC unroll 4
    for (int quad = 0; quad < 4; ++quad) {
      const __m128i pixels =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + 4 * (x + 4 * quad)));
      quads[quad] = Divided(ShiftedWeighted(pixels));
    }
    const __m128i halves = _mm_or_si128(_mm_or_si128(quads[0].halves, quads[1].halves),
                                        _mm_or_si128(quads[2].halves, quads[3].halves));
    if (_mm_movemask_epi8(halves) != 0) {
      Rgba32ToGray8Scalar(rgba + 4 * x, gray + x, 16);
      continue;
    }
    const __m128i grays = _mm_packus_epi16(_mm_packs_epi32(quads[0].gray, quads[1].gray),
                                           _mm_packs_epi32(quads[2].gray, quads[3].gray));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(gray + x), grays);
  }
  Rgba32ToGray8Scalar(rgba + 4 * x, gray + x, count - x);
}

}  // namespace nraster
