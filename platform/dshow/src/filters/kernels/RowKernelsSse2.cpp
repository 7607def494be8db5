#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "src/filters/kernels/RowKernels.h"
#include "src/filters/kernels/Yuy2Coefficients.h"

namespace platform::dshow::kernels {

void Yuy2ToBgrRowSse2(const BYTE* yuy2, BYTE* bgr, std::size_t width) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lowWords = _mm_set1_epi32(0x0000FFFF);
  const __m128i lumaOffset = _mm_set1_epi32(16);
  const __m128i chromaOffset = _mm_set1_epi32(128);
  const __m128 lumaScale = _mm_set1_ps(kLumaScale);
  const __m128 crToRed = _mm_set1_ps(kCrToRed);
  const __m128 crToGreen = _mm_set1_ps(kCrToGreen);
  const __m128 cbToGreen = _mm_set1_ps(kCbToGreen);
  const __m128 cbToBlue = _mm_set1_ps(kCbToBlue);
  // Four pixels (two pairs, eight bytes) per step.
  const std::size_t blocks = width / 4;
  for (std::size_t block = 0; block < blocks; ++block, yuy2 += 8, bgr += 12) {
    // 32-bit lanes: Y0|U0<<16, Y1|V0<<16, Y2|U1<<16, Y3|V1<<16.
    const __m128i wide =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(yuy2)), zero);
    const __m128i luma = _mm_sub_epi32(_mm_and_si128(wide, lowWords), lumaOffset);
    const __m128i chroma = _mm_sub_epi32(_mm_srli_epi32(wide, 16), chromaOffset);  // U0 V0 U1 V1
    const __m128 u = _mm_cvtepi32_ps(_mm_shuffle_epi32(chroma, _MM_SHUFFLE(2, 2, 0, 0)));
    const __m128 v = _mm_cvtepi32_ps(_mm_shuffle_epi32(chroma, _MM_SHUFFLE(3, 3, 1, 1)));
    const __m128 y = _mm_mul_ps(_mm_cvtepi32_ps(luma), lumaScale);
    const __m128 red = _mm_mul_ps(v, crToRed);
    const __m128 green = _mm_add_ps(_mm_mul_ps(u, cbToGreen), _mm_mul_ps(v, crToGreen));
    const __m128 blue = _mm_mul_ps(u, cbToBlue);
    const __m128i b = _mm_cvtps_epi32(_mm_add_ps(y, blue));
    const __m128i g = _mm_cvtps_epi32(_mm_add_ps(y, green));
    const __m128i r = _mm_cvtps_epi32(_mm_add_ps(y, red));
    // Saturating packs clamp to 0..255: B0-3 G0-3 R0-3 R0-3.
    alignas(16) BYTE planes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(planes),
                    _mm_packus_epi16(_mm_packs_epi32(b, g), _mm_packs_epi32(r, r)));
    for (int pixel = 0; pixel < 4; ++pixel) {
      bgr[3 * pixel] = planes[pixel];
      bgr[3 * pixel + 1] = planes[4 + pixel];
      bgr[3 * pixel + 2] = planes[8 + pixel];
    }
  }
  Yuy2ToBgrRowScalar(yuy2, bgr, width - blocks * 4);
}

void BgrxToBgrRowSse2(const BYTE* bgrx, BYTE* bgr, std::size_t width) {
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  const __m128i lowPixel = _mm_set1_epi64x(0x0000000000FFFFFF);
  const __m128i highPixel = _mm_set1_epi64x(0x0000FFFFFF000000);
  const __m128i firstSix = _mm_set_epi32(0, 0, 0x0000FFFF, -1);
  const __m128i nextSix = _mm_set_epi32(0, -1, static_cast<int>(0xFFFF0000u), 0);
  // Four pixels (sixteen bytes in, twelve out) per step.
  const std::size_t blocks = width / 4;
  for (std::size_t block = 0; block < blocks; ++block, bgrx += 16, bgr += 12) {
    const __m128i pixels =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bgrx)), colour);
    // Each 64-bit lane: two pixels' six bytes, then two zero bytes.
    const __m128i pairs = _mm_or_si128(_mm_and_si128(pixels, lowPixel),
                                       _mm_and_si128(_mm_srli_epi64(pixels, 8), highPixel));
    const __m128i packed = _mm_or_si128(_mm_and_si128(pairs, firstSix),
                                        _mm_and_si128(_mm_srli_si128(pairs, 2), nextSix));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(bgr), packed);
    const std::uint32_t tail = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 8)));
    std::memcpy(bgr + 8, &tail, sizeof tail);
  }
  BgrxToBgrRowScalar(bgrx, bgr, width - blocks * 4);
}

}  // namespace platform::dshow::kernels
