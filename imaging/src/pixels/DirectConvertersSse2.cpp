// SSE2 forms of three direct converters: GRAY16 to GRAY8 and back, and
// RGB32 with straight alpha to RGB24. They handle whole blocks and leave the pixels
// after the last one to their scalar twins.
#include <emmintrin.h>

#include "pixels/DirectConverters.h"
#include "pixels/Rgb24StoresSse2.h"
#include "pixels/VectorInline.h"

namespace nraster {
namespace {

// floor(v / 257 + 1/2) = floor((v + 128) / 257) for 16-bit v. The sum
// saturates at 65535, which changes no quotient (from v = 65408 on it is
// 255), and floor(x / 257) = (x * 65281) >> 24 for every 16-bit x, because
// 257 * 65281 = 2^24 + 1.
N_VECTOR_INLINE __m128i ToEightBits(__m128i samples) {
  const __m128i sum = _mm_adds_epu16(samples, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_mulhi_epu16(sum, _mm_set1_epi16(static_cast<short>(65281))), 8);
}

// Two pixels of 16-bit lanes (R G B A R G B A): every sample times its
// pixel's alpha over 255, rounded half up, as t = s a + 128 and
// (t * 257) >> 16, which is exact for every s a up to 255 * 255.
N_VECTOR_INLINE __m128i TimesAlpha(__m128i pixels) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xFF), 0xFF);
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(pixels, alpha), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

}  // namespace

void Gray16ToGray8Sse2(const NByte* gray16, NByte* gray8, std::size_t count) {
  std::size_t x = 0;
  for (; x + 16 <= count; x += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gray16 + 2 * x));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gray16 + 2 * x + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(gray8 + x),
                     _mm_packus_epi16(ToEightBits(low), ToEightBits(high)));
  }
  Gray16ToGray8Scalar(gray16 + 2 * x, gray8 + x, count - x);
}

// 257 v is v in both bytes of a 16-bit sample: each byte paired with itself.
void Gray8ToGray16Sse2(const NByte* gray8, NByte* gray16, std::size_t count) {
  std::size_t x = 0;
  for (; x + 16 <= count; x += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gray8 + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(gray16 + 2 * x), _mm_unpacklo_epi8(bytes, bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(gray16 + 2 * x + 16),
                     _mm_unpackhi_epi8(bytes, bytes));
  }
  Gray8ToGray16Scalar(gray8 + x, gray16 + 2 * x, count - x);
}

// Four pixels per block, stored as Rgb24StoresSse2.h describes.
void Rgba32ToRgb24Sse2(const NByte* rgba, NByte* rgb, std::size_t count) {
  const __m128i zero = _mm_setzero_si128();
  std::size_t x = 0;
  for (; x + 4 < count; x += 4) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + 4 * x));
    const __m128i composited = _mm_packus_epi16(TimesAlpha(_mm_unpacklo_epi8(bytes, zero)),
                                                TimesAlpha(_mm_unpackhi_epi8(bytes, zero)));
    StoreSixBytePairs(rgb + 3 * x, WithoutFourthBytes(composited));
  }
  Rgba32ToRgb24Scalar(rgba + 4 * x, rgb + 3 * x, count - x);
}

}  // namespace nraster
