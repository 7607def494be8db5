// Sixteen pixels at a time, the rest of a row by the scalar twins. The
// chosen orientations are formed as signed bytes (0 .. 127, or -1 for
// kNoFilter) and widened with their sign.
#include "finger/filtering/FilteringLevels.h"
#include "finger/filtering/PassRows.h"
#include "finger/rows/LanesSse2.h"

namespace nfe {

namespace {

constexpr NULong kStep = 16;

// Sixteen signed bytes as sixteen NInt at chosen.
void StoreWidened(__m128i bytes, NInt* chosen) {
  // Each byte in the high half of its 16-bit lane, then each word in the
  // high half of its 32-bit lane, shifted down with its sign.
  const __m128i low = _mm_unpacklo_epi8(bytes, bytes), high = _mm_unpackhi_epi8(bytes, bytes);
  StoreLanes(chosen, _mm_srai_epi32(_mm_unpacklo_epi16(low, low), 24));
  StoreLanes(chosen + 4, _mm_srai_epi32(_mm_unpackhi_epi16(low, low), 24));
  StoreLanes(chosen + 8, _mm_srai_epi32(_mm_unpacklo_epi16(high, high), 24));
  StoreLanes(chosen + 12, _mm_srai_epi32(_mm_unpackhi_epi16(high, high), 24));
}

}  // namespace

void WidenTwiceSse2(const NByte* row, NULong width, SourceWord* first, SourceWord* second) {
  const __m128i zero = _mm_setzero_si128();
  NULong x = 0;
  for (; x + kStep <= width; x += kStep) {
    const __m128i bytes = LoadLanes(row + x);
    const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
    StoreLanes(first + x, low);
    StoreLanes(first + x + 8, high);
    StoreLanes(second + x, low);
    StoreLanes(second + x + 8, high);
  }
  WidenTwiceScalar(row + x, width - x, first + x, second + x);
}

void ChooseEveryPixelSse2(const NByte* orientations, NULong width, NInt* chosen) {
  const __m128i angle = _mm_set1_epi8(127);
  NULong x = 0;
  for (; x + kStep <= width; x += kStep) StoreWidened(_mm_and_si128(LoadLanes(orientations + x), angle), chosen + x);
  ChooseEveryPixelScalar(orientations + x, width - x, chosen + x);
}

LevelPass ChooseLevelPassSse2(const NByte* orientations, NByte* levels, NULong width, NInt* chosen) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i levelBits = _mm_set1_epi8(static_cast<char>(kLevelBits));
  const __m128i angle = _mm_set1_epi8(127);
  // Bytes of all ones where a pixel is filtered, or has passes left.
  __m128i filtered = zero;
  __m128i left = zero;
  NULong x = 0;
  for (; x + kStep <= width; x += kStep) {
    const __m128i level = LoadLanes(levels + x);
    const __m128i alone = _mm_cmpeq_epi8(_mm_and_si128(level, levelBits), zero);
    const __m128i filter = _mm_cmpeq_epi8(alone, zero);
    // Adding the all-ones byte counts a filtered pixel's level down.
    const __m128i next = _mm_add_epi8(level, filter);
    StoreLanes(levels + x, next);
    filtered = _mm_or_si128(filtered, filter);
    left = _mm_or_si128(left, _mm_cmpeq_epi8(_mm_cmpeq_epi8(_mm_and_si128(next, levelBits), zero), zero));
    StoreWidened(_mm_or_si128(_mm_and_si128(LoadLanes(orientations + x), angle), alone), chosen + x);
  }
  const LevelPass rest = ChooseLevelPassScalar(orientations + x, levels + x, width - x, chosen + x);
  return {rest.filtered || _mm_movemask_epi8(filtered) != 0, rest.left || _mm_movemask_epi8(left) != 0};
}

}  // namespace nfe
