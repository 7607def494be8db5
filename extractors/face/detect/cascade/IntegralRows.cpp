#include "face/detect/cascade/IntegralRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nle {

void IntegralRowScalar(const NByte* pixels, const NleIntegralEntry* above, NleIntegralEntry* row,
                       std::size_t width) {
  NleIntegralEntry rowSum = 0;
  for (std::size_t x = 0; x < width; ++x) {
    rowSum += pixels[x];
    row[x] = above[x] + rowSum;
  }
}

#if defined(__SSE2__)
namespace {

// Eight pixels (the zero-extended 16-bit lanes of `pixels`) added to the
// row above as running sums that start from `carry`; the carry becomes the
// last of them. Within eight lanes a running sum is at most 8 x 255, so the
// shifted additions stay in 16 bits.
void StoreEight(__m128i pixels, __m128i& carry, const NleIntegralEntry* above,
                NleIntegralEntry* row) {
  const __m128i zero = _mm_setzero_si128();
  pixels = _mm_add_epi16(pixels, _mm_slli_si128(pixels, 2));
  pixels = _mm_add_epi16(pixels, _mm_slli_si128(pixels, 4));
  pixels = _mm_add_epi16(pixels, _mm_slli_si128(pixels, 8));
  const __m128i low = _mm_add_epi32(_mm_unpacklo_epi16(pixels, zero), carry);
  const __m128i high = _mm_add_epi32(_mm_unpackhi_epi16(pixels, zero), carry);
  carry = _mm_shuffle_epi32(high, _MM_SHUFFLE(3, 3, 3, 3));
  const auto* up = reinterpret_cast<const __m128i*>(above);
  auto* out = reinterpret_cast<__m128i*>(row);
  _mm_storeu_si128(out, _mm_add_epi32(low, _mm_loadu_si128(up)));
  _mm_storeu_si128(out + 1, _mm_add_epi32(high, _mm_loadu_si128(up + 1)));
}

}  // namespace

void IntegralRowSse2(const NByte* pixels, const NleIntegralEntry* above, NleIntegralEntry* row,
                     std::size_t width) {
  constexpr std::size_t kStep = 16;
  const __m128i zero = _mm_setzero_si128();
  __m128i carry = zero;
  std::size_t x = 0;
  for (; x + kStep <= width; x += kStep) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
    StoreEight(_mm_unpacklo_epi8(bytes, zero), carry, above + x, row + x);
    StoreEight(_mm_unpackhi_epi8(bytes, zero), carry, above + x + 8, row + x + 8);
  }
  NleIntegralEntry rowSum = static_cast<NleIntegralEntry>(_mm_cvtsi128_si32(carry));
  for (; x < width; ++x) {
    rowSum += pixels[x];
    row[x] = above[x] + rowSum;
  }
}
#endif

}  // namespace nle
