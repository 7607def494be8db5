// The thinning decisions two words at a time: the neighbours' words as the
// halves of SSE2 registers, shifted by a column with the bit that crosses
// from the word beside, and the same sum of products as the scalar twin,
// whose negations fold into and-not.
#include "finger/rows/LanesSse2.h"
#include "finger/skeleton/DeletablePixels.h"
#include "finger/skeleton/ThinningWords.h"

namespace nfe {

namespace {

// Two words as the bit lanes of the sum.
struct WordPair {
  __m128i bits;

  friend WordPair operator&(WordPair p, WordPair q) { return {_mm_and_si128(p.bits, q.bits)}; }
  friend WordPair operator|(WordPair p, WordPair q) { return {_mm_or_si128(p.bits, q.bits)}; }
  friend WordPair operator~(WordPair p) { return {_mm_xor_si128(p.bits, _mm_set1_epi32(-1))}; }
};

// Words w and w + 1 of a row and their neighbours to the right (column
// x + 1) and left (x - 1).
WordPair PairAt(const RidgeWord* row, NULong w) { return {LoadLanes(row + w)}; }

WordPair PairRightOf(const RidgeWord* row, NULong w) {
  return {_mm_or_si128(_mm_srli_epi64(LoadLanes(row + w), 1), _mm_slli_epi64(LoadLanes(row + w + 1), 63))};
}

WordPair PairLeftOf(const RidgeWord* row, NULong w) {
  return {_mm_or_si128(_mm_slli_epi64(LoadLanes(row + w), 1), _mm_srli_epi64(LoadLanes(row + w - 1), 63))};
}

template <int SubPass>
bool ThinRowWordPairsIn(const ThinningWords& rows, NULong width, RidgeWord* deleted) {
  const NULong count = WordsOf(width);
  __m128i any = _mm_setzero_si128();
  for (NULong w = 0; w < count; w += 2) {
    // Only the inner columns' bits are kept: they never take the bits that
    // cross in from the words outside the row.
    const auto inner = static_cast<long long>(InnerColumns(w, width));
    const auto nextInner = static_cast<long long>(InnerColumns(w + 1, width));
    const WordPair ridge = PairAt(rows.original, w) & WordPair{_mm_set_epi64x(nextInner, inner)};
    const WordPair a = PairAt(rows.above, w), aR = PairRightOf(rows.above, w), r = PairRightOf(rows.original, w);
    const WordPair bR = PairRightOf(rows.below, w), b = PairAt(rows.below, w), bL = PairLeftOf(rows.below, w);
    const WordPair l = PairLeftOf(rows.original, w), aL = PairLeftOf(rows.above, w);
    const __m128i found = (ridge & DeletableIn<SubPass>(a, aR, r, bR, b, bL, l, aL)).bits;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(deleted + w), found);
    any = _mm_or_si128(any, found);
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) != 0xFFFF;
}

}  // namespace

bool ThinRowWordsSse2(const ThinningWords& rows, NULong width, int subPass, RidgeWord* deleted) {
  return subPass == 0 ? ThinRowWordPairsIn<0>(rows, width, deleted) : ThinRowWordPairsIn<1>(rows, width, deleted);
}

}  // namespace nfe
