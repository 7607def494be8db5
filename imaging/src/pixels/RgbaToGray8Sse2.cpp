// RGB32 with straight alpha to GRAY8, composited over black, in SSE2:
// IntegerSamples.h's 8-bit gray floor(x) with
// x = ((299 R + 587 G + 114 B) A + 127500) / 255000, four pixels per
// vector, x estimated in single precision. Blocks where some estimate lies
// too near a whole number to be sure of its floor (the exact halves, which
// the general path's doubles decide, among them) go to the scalar twin
// whole.
#include <emmintrin.h>

#include "pixels/DirectConverters.h"
#include "pixels/VectorInline.h"

namespace nraster {
namespace {

struct Grays {
  __m128i gray;
  __m128i unsure;  // all ones where the estimate is too near a whole number
};

// The weighted sum W < 2^18 and alpha of four pixels R G B A, both exact as
// floats. Red and blue sit in the even bytes, green and alpha in the odd
// ones, so one mask and one shift give 16-bit lanes that madd weighs.
//
// x~ = fl(fl(fl(W) fl(A)) fl(1 / 255000)) + 1/2 takes three roundings of
// relative error at most 2^-23 each under any rounding mode, on values up to
// 256, so |x~ - x| < 2^-13 (about 1.2 10^-4). Where x~ lies at least 2^-12
// from a whole number, truncating it gives floor(x); about one pixel in two
// thousand does not, and that sends its block to the scalar twin.
N_VECTOR_INLINE Grays GrayOf(__m128i pixels) {
  const __m128i redBlue = _mm_and_si128(pixels, _mm_set1_epi16(0x00FF));
  const __m128i greenAlpha = _mm_srli_epi16(pixels, 8);
  const __m128i weighted = _mm_add_epi32(_mm_madd_epi16(redBlue, _mm_set1_epi32(114 << 16 | 299)),
                                         _mm_madd_epi16(greenAlpha, _mm_set1_epi32(587)));
  const __m128 alpha = _mm_cvtepi32_ps(_mm_srli_epi32(pixels, 24));
  const __m128 estimate = _mm_add_ps(
      _mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(weighted), alpha), _mm_set1_ps(1.0f / 255000.0f)),
      _mm_set1_ps(0.5f));
  const __m128i gray = _mm_cvttps_epi32(estimate);
  // The fraction, moved to (-1/2, 1/2) around its middle: unsure where its
  // magnitude exceeds 1/2 - 2^-12.
  const __m128 centred =
      _mm_sub_ps(_mm_sub_ps(estimate, _mm_cvtepi32_ps(gray)), _mm_set1_ps(0.5f));
  const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), centred);
  const __m128 unsure = _mm_cmpgt_ps(magnitude, _mm_set1_ps(0.5f - 1.0f / 4096.0f));
  return {gray, _mm_castps_si128(unsure)};
}

}  // namespace

void Rgba32ToGray8Sse2(const NByte* rgba, NByte* gray, std::size_t count) {
  std::size_t x = 0;
  for (; x + 16 <= count; x += 16) {
    Grays quads[4];
#pragma GCC unroll 4
    for (int quad = 0; quad < 4; ++quad) {
      quads[quad] =
          GrayOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + 4 * (x + 4 * quad))));
    }
    const __m128i unsure = _mm_or_si128(_mm_or_si128(quads[0].unsure, quads[1].unsure),
                                        _mm_or_si128(quads[2].unsure, quads[3].unsure));
    if (_mm_movemask_epi8(unsure) != 0) {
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
