// Sixteen pixels at a time: the 3 x 3 sums (at most 9 x 255) in two
// vectors of 16-bit lanes, compared with the majority's threshold.
#include "finger/binarisation/MajorityRows.h"
#include "finger/rows/LanesSse2.h"

namespace nfe {

namespace {

// The sums of the three columns around each of x .. x + 15 of one row:
// lanes 0 .. 7 and 8 .. 15.
struct ThreeColumnSums {
  __m128i low;
  __m128i high;
};

ThreeColumnSums ThreeColumns(const NByte* line, NULong x) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i left = LoadLanes(line + x - 1), centre = LoadLanes(line + x), right = LoadLanes(line + x + 1);
  return {_mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(left, zero), _mm_unpacklo_epi8(centre, zero)),
                        _mm_unpacklo_epi8(right, zero)),
          _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(left, zero), _mm_unpackhi_epi8(centre, zero)),
                        _mm_unpackhi_epi8(right, zero))};
}

}  // namespace

void MajorityRowSse2(const NByte* above, const NByte* row, const NByte* below, NByte* out, NULong width) {
  out[0] = 255;
  const __m128i threshold = _mm_set1_epi16(kMajorityBackgroundAbove);
  // Pixels x .. x + 15 read columns x - 1 .. x + 16, all inside while
  // x + 16 <= width - 1.
  NULong x = 1;
  for (; x + 17 <= width; x += 16) {
    const ThreeColumnSums a = ThreeColumns(above, x), r = ThreeColumns(row, x), b = ThreeColumns(below, x);
    const __m128i low = _mm_cmpgt_epi16(_mm_add_epi16(_mm_add_epi16(a.low, r.low), b.low), threshold);
    const __m128i high = _mm_cmpgt_epi16(_mm_add_epi16(_mm_add_epi16(a.high, r.high), b.high), threshold);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packs_epi16(low, high));
  }
  for (; x + 1 < width; ++x) out[x] = MajorityAt(above, row, below, x);
  out[width - 1] = 255;
}

}  // namespace nfe
