// Sixteen pixels at a time: each neighbour as a lane mask of ridge pixels,
// the crossing number as the count of background-to-ridge changes round
// the ring, each change subtracting a lane of -1.
#include "finger/rows/LanesSse2.h"
#include "finger/skeleton/CrossingRows.h"

namespace nfe {

namespace {

__m128i RidgeAt(const NByte* at) { return _mm_cmpeq_epi8(LoadLanes(at), _mm_setzero_si128()); }

// Lanes of -1 where the ring goes from background at one neighbour to
// ridge at the next.
__m128i Change(__m128i from, __m128i to) { return _mm_andnot_si128(from, to); }

}  // namespace

NUInt CrossingPixelsSse2(const CrossingRows& rows, NULong x, NUInt crossings) {
  __m128i candidates = RidgeAt(rows.row + x);
  if (rows.orientations != nullptr) {
    // Usable orientations have the top bit clear: as signed bytes, above -1.
    static_assert(kUnusableBit == 0x80);
    candidates = _mm_and_si128(candidates, _mm_cmpgt_epi8(LoadLanes(rows.orientations + x), _mm_set1_epi8(-1)));
  }
  // Background and the unusable area hold whole spans without a candidate.
  if (_mm_movemask_epi8(candidates) == 0) return 0;
  // The ring a, aR, r, bR, b, bL, l, aL.
  const __m128i a = RidgeAt(rows.above + x), aR = RidgeAt(rows.above + x + 1), r = RidgeAt(rows.row + x + 1);
  const __m128i bR = RidgeAt(rows.below + x + 1), b = RidgeAt(rows.below + x), bL = RidgeAt(rows.below + x - 1);
  const __m128i l = RidgeAt(rows.row + x - 1), aL = RidgeAt(rows.above + x - 1);
  const __m128i firstHalf =
      _mm_add_epi8(_mm_add_epi8(Change(a, aR), Change(aR, r)), _mm_add_epi8(Change(r, bR), Change(bR, b)));
  const __m128i secondHalf =
      _mm_add_epi8(_mm_add_epi8(Change(b, bL), Change(bL, l)), _mm_add_epi8(Change(l, aL), Change(aL, a)));
  const __m128i crossing = _mm_sub_epi8(_mm_setzero_si128(), _mm_add_epi8(firstHalf, secondHalf));
  __m128i wanted = _mm_setzero_si128();
  for (NUInt c = 0; c <= 4; ++c) {
    if ((crossings & CrossingSet(c)) != 0)
      wanted = _mm_or_si128(wanted, _mm_cmpeq_epi8(crossing, _mm_set1_epi8(static_cast<char>(c))));
  }
  return static_cast<NUInt>(_mm_movemask_epi8(_mm_and_si128(wanted, candidates)));
}

}  // namespace nfe
