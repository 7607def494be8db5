#include <emmintrin.h>
#include <xmmintrin.h>

#include "src/filters/kernels/RowKernels.h"
#include "src/filters/kernels/Yuy2Coefficients.h"

namespace platform::dshow::kernels {

namespace {

// Four BGR0 pixels as twelve bytes at `bgr`: each 64-bit lane's two pixels
// squeezed into its low six bytes, then stored as 8-byte words six bytes
// apart (SSE2 has no byte shuffle). Each store writes two bytes past its
// pixels, which the next store writes over.
inline void StoreBgrPairs(BYTE* bgr, __m128i bgr0) {
  const __m128i lowPixel = _mm_set1_epi64x(0x0000000000FFFFFF);
  const __m128i pairs =
      _mm_or_si128(_mm_and_si128(bgr0, lowPixel), _mm_srli_epi64(_mm_andnot_si128(lowPixel, bgr0), 8));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(bgr), pairs);
  _mm_storeh_pi(reinterpret_cast<__m64*>(bgr + 6), _mm_castsi128_ps(pairs));
}

}  // namespace

// Eight pixels (sixteen bytes in, twenty-four out) per step. The BGR bytes
// go out as StoreBgrPairs describes, two bytes past the block, so a block is
// taken only while pixels follow it.
void Yuy2ToBgrRowSse2(const BYTE* yuy2, BYTE* bgr, std::size_t width) {
  const __m128i lowBytes = _mm_set1_epi16(0x00FF);
  const __m128i lumaOffset = _mm_set1_epi16(16);
  const __m128i chromaOffset = _mm_set1_epi16(128);
  const __m128i rounding = _mm_set1_epi16(1 << (kOutputShift - 1));
  const __m128i zero = _mm_setzero_si128();
  std::size_t x = 0;
  for (; x + 8 < width; x += 8, yuy2 += 16, bgr += 24) {
    const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(yuy2));
    const __m128i luma = _mm_slli_epi16(_mm_sub_epi16(_mm_and_si128(words, lowBytes), lumaOffset), kInputShift);
    // U0 V0 U1 V1 ... as 16-bit values, each spread over its pixel pair.
    const __m128i chroma =
        _mm_slli_epi16(_mm_sub_epi16(_mm_srli_epi16(words, 8), chromaOffset), kInputShift);
    const __m128i u = _mm_shufflehi_epi16(_mm_shufflelo_epi16(chroma, 0xA0), 0xA0);
    const __m128i v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(chroma, 0xF5), 0xF5);
    const __m128i y = _mm_mulhi_epi16(luma, _mm_set1_epi16(kLumaScale));
    const __m128i red = _mm_mulhi_epi16(v, _mm_set1_epi16(kCrToRed));
    const __m128i green = _mm_add_epi16(_mm_mulhi_epi16(u, _mm_set1_epi16(kCbToGreen)),
                                        _mm_mulhi_epi16(v, _mm_set1_epi16(kCrToGreen)));
    const __m128i blueTerm = _mm_mulhi_epi16(u, _mm_set1_epi16(kCbToBlue));
    const __m128i blue = _mm_add_epi16(blueTerm, blueTerm);
    const auto channel = [&](__m128i term) {
      return _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(y, term), rounding), kOutputShift);
    };
    // Saturating packs clamp to 0..255: B0-7 G0-7, and R0-7 with zeros.
    const __m128i blueGreen = _mm_packus_epi16(channel(blue), channel(green));
    const __m128i redZero = _mm_packus_epi16(channel(red), zero);
    const __m128i pairs = _mm_unpacklo_epi8(blueGreen, _mm_srli_si128(blueGreen, 8));  // B G per pixel
    const __m128i redsWide = _mm_unpacklo_epi8(redZero, zero);                          // R 0 per pixel
    StoreBgrPairs(bgr, _mm_unpacklo_epi16(pairs, redsWide));
    StoreBgrPairs(bgr + 12, _mm_unpackhi_epi16(pairs, redsWide));
  }
  Yuy2ToBgrRowScalar(yuy2, bgr, width - x);
}

// Four pixels per store pair, as StoreBgrPairs describes; a block is taken
// only while pixels follow it, since its stores write two bytes past it.
void BgrxToBgrRowSse2(const BYTE* bgrx, BYTE* bgr, std::size_t width) {
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  std::size_t x = 0;
  for (; x + 8 < width; x += 8, bgrx += 32, bgr += 24) {
    const auto* in = reinterpret_cast<const __m128i*>(bgrx);
    StoreBgrPairs(bgr, _mm_and_si128(_mm_loadu_si128(in), colour));
    StoreBgrPairs(bgr + 12, _mm_and_si128(_mm_loadu_si128(in + 1), colour));
  }
  BgrxToBgrRowScalar(bgrx, bgr, width - x);
}

}  // namespace platform::dshow::kernels
