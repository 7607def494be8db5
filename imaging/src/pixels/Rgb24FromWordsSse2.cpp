// SSE2 forms of GRAY8 to interleaved RGB24 and of premultiplied RGB32 to
// RGB24 with alpha dropped: blocks of 16 pixels as 4-byte words, written
// through Rgb24StoresSse2.h; the pixels after the last block go to the
// scalar twins.
#include <emmintrin.h>

#include "pixels/DirectConverters.h"
#include "pixels/FastConverters.h"
#include "pixels/Rgb24StoresSse2.h"
#include "pixels/UnalignedSse2.h"

namespace nraster {
namespace {

// Four pixels whose words repeat one gray byte four times: shifted down by a
// byte, each half reads g g g g' g' g' already.
N_VECTOR_INLINE void StoreFourGrays(NByte* at, __m128i grayWords) {
  StoreSixBytePairs(at, _mm_srli_epi64(grayWords, 8));
}

}  // namespace

void Gray8ToInterleavedRgb24Sse2(const NByte* gray, NByte* rgb, std::size_t count) {
  std::size_t x = 0;
  for (; x + 16 < count; x += 16) {
    const __m128i levels = LoadUnaligned(gray + x);
    const __m128i low = _mm_unpacklo_epi8(levels, levels);
    const __m128i high = _mm_unpackhi_epi8(levels, levels);
    NByte* out = rgb + 3 * x;
    StoreFourGrays(out, _mm_unpacklo_epi16(low, low));
    StoreFourGrays(out + 12, _mm_unpackhi_epi16(low, low));
    StoreFourGrays(out + 24, _mm_unpacklo_epi16(high, high));
    StoreFourGrays(out + 36, _mm_unpackhi_epi16(high, high));
  }
  Gray8ToInterleavedRgb24(gray + x, rgb + 3 * x, count - x);
}

void Rgba32ToRgb24DroppingAlphaSse2(const NByte* rgba, NByte* rgb, std::size_t count) {
  std::size_t x = 0;
  for (; x + 16 < count; x += 16) {
#pragma GCC unroll 4
    for (std::size_t quad = 0; quad < 16; quad += 4) {
      StoreSixBytePairs(rgb + 3 * (x + quad),
                        WithoutFourthBytes(LoadUnaligned(rgba + 4 * (x + quad))));
    }
  }
  Rgba32ToRgb24DroppingAlpha(rgba + 4 * x, rgb + 3 * x, count - x);
}

}  // namespace nraster
