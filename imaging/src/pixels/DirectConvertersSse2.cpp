// SSE2 forms of four direct converters: GRAY16 to GRAY8 and back, RGB32
// with straight alpha to RGB24, and RGB24 to opaque RGB32. They handle whole
// blocks and leave the pixels after the last one to their scalar twins.
#include <emmintrin.h>

#include "pixels/DirectConverters.h"
#include "pixels/Rgb24StoresSse2.h"
#include "pixels/UnalignedSse2.h"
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

// Four pixels per block, a pair in each 64-bit half: R G B R' G' B' read
// with the two bytes after them, the second pixel moved up a byte by a
// shift of the half, then the alpha bytes set. SSE2 has no byte shuffle,
// and the byte unpacking that would separate and join the channels costs
// eight shuffles a block on the one port that runs them; this takes one.
// Each half reads two bytes past its pair, so a block is taken only while a
// pixel follows it.
void Rgb24ToOpaqueRgba32Sse2(const NByte* rgb, NByte* rgba, std::size_t count) {
  const __m128i firstPixel = _mm_set1_epi64x(0xFFFFFFFF);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  std::size_t x = 0;
  for (; x + 4 < count; x += 4) {
    const NByte* in = rgb + 3 * x;
    const __m128i pairs = _mm_unpacklo_epi64(LoadEightUnaligned(in), LoadEightUnaligned(in + 6));
    const __m128i pixels = _mm_or_si128(_mm_and_si128(pairs, firstPixel),
                                        _mm_andnot_si128(firstPixel, _mm_slli_epi64(pairs, 8)));
    StoreUnaligned(rgba + 4 * x, _mm_or_si128(pixels, opaque));
  }
  Rgb24ToOpaqueRgba32(rgb + 3 * x, rgba + 4 * x, count - x);
}

}  // namespace nraster
