// Rows of layer pixels over rows of screen pixels: each layer pixel, with
// `fill` set in it (0xFF000000 makes an opaque layer's pixels opaque) and
// scaled by constant / 255 unless constant is 255, goes over the screen
// pixel beneath it (Blend.h). The SSE2 form does four pixels at a time, the
// same arithmetic lane by lane, and leaves the last few to the scalar twin.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "compose/Blend.h"
#include "platform/WinTypes.h"

namespace platform::gdi::blend {

inline void BlendRowScalar(const BYTE* from, BYTE* to, LONG count, std::uint32_t constant,
                           std::uint32_t fill) {
  for (LONG x = 0; x < count; ++x) {
    std::uint32_t source;
    std::uint32_t beneath;
    std::memcpy(&source, from + 4 * x, 4);
    std::memcpy(&beneath, to + 4 * x, 4);
    source |= fill;
    if (constant != 255) source = Scale(source, constant);
    const std::uint32_t result = Over(source, beneath);
    std::memcpy(to + 4 * x, &result, 4);
  }
}

// 16-bit lanes t / 255 rounded, for t up to 255 * 255: (t + 128) * 257 >> 16.
inline __m128i DivideBy255(__m128i products) {
  return _mm_mulhi_epu16(_mm_add_epi16(products, _mm_set1_epi16(0x80)), _mm_set1_epi16(0x0101));
}

// Two pixels in 16-bit lanes: the source over the pixels beneath, before the
// saturating add of the source itself.
inline __m128i ScaledBeneath(__m128i source, __m128i beneath) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
  const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(0xFF), alpha);
  return DivideBy255(_mm_mullo_epi16(beneath, inverse));
}

inline void BlendRowSse2(const BYTE* from, BYTE* to, LONG count, std::uint32_t constant,
                         std::uint32_t fill) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i fillAll = _mm_set1_epi32(static_cast<int>(fill));
  const __m128i factor = _mm_set1_epi16(static_cast<short>(constant));
  LONG x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m128i source =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x)), fillAll);
    const __m128i beneath = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + 4 * x));
    __m128i low = _mm_unpacklo_epi8(source, zero);
    __m128i high = _mm_unpackhi_epi8(source, zero);
    if (constant != 255) {
      low = DivideBy255(_mm_mullo_epi16(low, factor));
      high = DivideBy255(_mm_mullo_epi16(high, factor));
    }
    const __m128i under = _mm_packus_epi16(ScaledBeneath(low, _mm_unpacklo_epi8(beneath, zero)),
                                           ScaledBeneath(high, _mm_unpackhi_epi8(beneath, zero)));
    const __m128i result = _mm_adds_epu8(_mm_packus_epi16(low, high), under);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * x), result);
  }
  BlendRowScalar(from + 4 * x, to + 4 * x, count - x, constant, fill);
}

}  // namespace platform::gdi::blend
