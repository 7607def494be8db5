#include <emmintrin.h>

#include "pixels/Rgb24Shuffles.h"
#include "pixels/UnalignedSse2.h"
#include "pixels/VectorInline.h"

namespace nraster {
namespace {

struct Channels {
  __m128i red, green, blue;
};

N_VECTOR_INLINE __m128i HighHalf(__m128i bytes) { return _mm_unpackhi_epi64(bytes, bytes); }

// The 48 bytes of 16 interleaved pixels as three registers a, b, c. One
// round joins the low half of a with the high half of b, the high half of a
// with c, and b with the high half of c, byte by byte; four rounds leave
// each channel in a register of its own.
N_VECTOR_INLINE Channels Separate(const NByte* rgb) {
  __m128i a = LoadUnaligned(rgb);
  __m128i b = LoadUnaligned(rgb + 16);
  __m128i c = LoadUnaligned(rgb + 32);
  for (int round = 0; round < 4; ++round) {
    const __m128i nextA = _mm_unpacklo_epi8(a, HighHalf(b));
    const __m128i nextB = _mm_unpacklo_epi8(HighHalf(a), c);
    const __m128i nextC = _mm_unpacklo_epi8(b, HighHalf(c));
    a = nextA;
    b = nextB;
    c = nextC;
  }
  return {a, b, c};
}

// The inverse of Separate's round, four times: the even bytes of a and b,
// the even bytes of c with the odd bytes of a, and the odd bytes of b and c.
N_VECTOR_INLINE void Join(Channels planes, NByte* rgb) {
  const __m128i even = _mm_set1_epi16(0x00FF);
  __m128i a = planes.red;
  __m128i b = planes.green;
  __m128i c = planes.blue;
  for (int round = 0; round < 4; ++round) {
    const __m128i nextA = _mm_packus_epi16(_mm_and_si128(a, even), _mm_and_si128(b, even));
    const __m128i nextB = _mm_packus_epi16(_mm_and_si128(c, even), _mm_srli_epi16(a, 8));
    const __m128i nextC = _mm_packus_epi16(_mm_srli_epi16(b, 8), _mm_srli_epi16(c, 8));
    a = nextA;
    b = nextB;
    c = nextC;
  }
  StoreUnaligned(rgb, a);
  StoreUnaligned(rgb + 16, b);
  StoreUnaligned(rgb + 32, c);
}

}  // namespace

void Rgb24ToPlanesSse2(const NByte* rgb, NByte* red, NByte* green, NByte* blue, std::size_t count) {
  std::size_t x = 0;
  for (; x + 16 <= count; x += 16) {
    const Channels planes = Separate(rgb + 3 * x);
    StoreUnaligned(red + x, planes.red);
    StoreUnaligned(green + x, planes.green);
    StoreUnaligned(blue + x, planes.blue);
  }
  Rgb24ToPlanesScalar(rgb + 3 * x, red + x, green + x, blue + x, count - x);
}

void PlanesToRgb24Sse2(const NByte* red, const NByte* green, const NByte* blue, NByte* rgb,
                       std::size_t count) {
  std::size_t x = 0;
  for (; x + 16 <= count; x += 16) {
    Join({LoadUnaligned(red + x), LoadUnaligned(green + x), LoadUnaligned(blue + x)}, rgb + 3 * x);
  }
  PlanesToRgb24Scalar(red + x, green + x, blue + x, rgb + 3 * x, count - x);
}

}  // namespace nraster
