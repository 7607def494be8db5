// Sixteen samples a step: the same float operations in the same order as
// the scalar twin, max and min against 0 and 255 for its selects (max
// returns its second operand, 0, for a NaN), a truncating conversion, and
// two saturating packs that keep the values already held to a byte.
#include <emmintrin.h>

#include "formats/wsq/WsqPixels.h"

namespace nraster {

void WsqSamplesToPixelsSse2(const WsqNormalisation& normalisation, const float* samples,
                            NByte* pixels, std::size_t count) {
  const __m128 shift = _mm_set1_ps(normalisation.shift);
  const __m128 scale = _mm_set1_ps(normalisation.scale);
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128 zero = _mm_setzero_ps();
  const __m128 top = _mm_set1_ps(255.0f);
  const auto pixelsOf = [&](const float* at) {
    __m128 pixel = _mm_add_ps(_mm_add_ps(shift, _mm_mul_ps(scale, _mm_loadu_ps(at))), half);
    pixel = _mm_min_ps(_mm_max_ps(pixel, zero), top);
    return _mm_cvttps_epi32(pixel);
  };
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    // All sixteen samples are read before their pixels are stored, which
    // may overwrite the first of them.
    const __m128i a = pixelsOf(samples + i);
    const __m128i b = pixelsOf(samples + i + 4);
    const __m128i c = pixelsOf(samples + i + 8);
    const __m128i d = pixelsOf(samples + i + 12);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), bytes);
  }
  WsqSamplesToPixelsScalar(normalisation, samples + i, pixels + i, count - i);
}

}  // namespace nraster
