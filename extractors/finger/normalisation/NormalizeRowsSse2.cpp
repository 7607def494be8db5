// Sixteen pixels at a time. The range ends are saturating byte sums; the
// stretch divides (pixel - lo) 255 by hi - lo in single precision, which is
// exact after truncation: the numerator is below 2^16 and the divisor at
// most 255, so a quotient that is not a whole number lies at least 1/255
// below the next one, far more than the rounding of a quotient below 256
// (at most 2^-17). Lanes outside the range take 0, 255 or the pixel.
#include "finger/normalisation/NormalizeRows.h"
#include "finger/rows/LanesSse2.h"

namespace nfe {

namespace {

// Four lanes of numerator / denominator, both 16-bit lanes 0 .. 3 of the
// arguments' low or high half, truncated.
__m128i DivideFour(__m128i numerators, __m128i denominators) {
  const __m128 quotient = _mm_div_ps(_mm_cvtepi32_ps(numerators), _mm_cvtepi32_ps(denominators));
  return _mm_cvttps_epi32(quotient);
}

// (above - lo) 255 / (hi - lo) for eight 16-bit lanes.
__m128i StretchEight(__m128i above, __m128i range) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i numerators = _mm_mullo_epi16(above, _mm_set1_epi16(255));
  const __m128i low = DivideFour(_mm_unpacklo_epi16(numerators, zero), _mm_unpacklo_epi16(range, zero));
  const __m128i high = DivideFour(_mm_unpackhi_epi16(numerators, zero), _mm_unpackhi_epi16(range, zero));
  return _mm_packs_epi32(low, high);
}

}  // namespace

void DistanceRowSse2(const NByte* pixels, const NByte* smoothed, NByte* distances, NULong width) {
  NULong x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m128i a = LoadLanes(pixels + x), b = LoadLanes(smoothed + x);
    StoreLanes(distances + x, _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a)));
  }
  DistanceRowScalar(pixels + x, smoothed + x, distances + x, width - x);
}

void StretchRowSse2(const NByte* pixels, const NByte* spreads, NByte* smoothed, NULong width) {
  const __m128i zero = _mm_setzero_si128();
  NULong x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m128i pixel = LoadLanes(pixels + x), centre = LoadLanes(smoothed + x), spread = LoadLanes(spreads + x);
    const __m128i lo = _mm_subs_epu8(centre, spread), hi = _mm_adds_epu8(centre, spread);
    const __m128i above = _mm_subs_epu8(pixel, lo), range = _mm_subs_epu8(hi, lo);
    __m128i result = _mm_packus_epi16(StretchEight(_mm_unpacklo_epi8(above, zero), _mm_unpacklo_epi8(range, zero)),
                                      StretchEight(_mm_unpackhi_epi8(above, zero), _mm_unpackhi_epi8(range, zero)));
    result = SelectLanes(_mm_cmpeq_epi8(_mm_subs_epu8(hi, pixel), zero), _mm_set1_epi8(-1), result);
    result = SelectLanes(_mm_cmpeq_epi8(above, zero), zero, result);
    result = SelectLanes(_mm_cmpeq_epi8(range, zero), pixel, result);
    StoreLanes(smoothed + x, result);
  }
  StretchRowScalar(pixels + x, spreads + x, smoothed + x, width - x);
}

}  // namespace nfe
