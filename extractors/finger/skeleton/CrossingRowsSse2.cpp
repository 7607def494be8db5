// Sixteen pixels at a time: each neighbour as a lane mask of ridge pixels,
// the crossing number as the count of background-to-ridge changes round
// the ring, each change subtracting a lane of -1.
#include <emmintrin.h>

#include "finger/skeleton/CrossingRows.h"

namespace nfe {

namespace {

__m128i RidgeAt(const NByte* at) {
  return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), _mm_setzero_si128());
}

}  // namespace

NUInt CrossingPixelsSse2(const CrossingRows& rows, NULong x, NUInt crossings) {
  // The ring a, aR, r, bR, b, bL, l, aL.
  const __m128i ring[8] = {RidgeAt(rows.above + x),     RidgeAt(rows.above + x + 1), RidgeAt(rows.row + x + 1),
                           RidgeAt(rows.below + x + 1), RidgeAt(rows.below + x),     RidgeAt(rows.below + x - 1),
                           RidgeAt(rows.row + x - 1),   RidgeAt(rows.above + x - 1)};
  __m128i changes = _mm_setzero_si128();
  for (int k = 0; k < 8; ++k) changes = _mm_sub_epi8(changes, _mm_andnot_si128(ring[k], ring[(k + 1) % 8]));
  __m128i wanted = _mm_setzero_si128();
  for (NUInt crossing = 0; crossing <= 4; ++crossing) {
    if ((crossings & CrossingSet(crossing)) != 0)
      wanted = _mm_or_si128(wanted, _mm_cmpeq_epi8(changes, _mm_set1_epi8(static_cast<char>(crossing))));
  }
  wanted = _mm_and_si128(wanted, RidgeAt(rows.row + x));
  if (rows.orientations != nullptr) {
    // Usable orientations have the top bit clear: as signed bytes, above -1.
    static_assert(kUnusableBit == 0x80);
    const __m128i orientations = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.orientations + x));
    wanted = _mm_and_si128(wanted, _mm_cmpgt_epi8(orientations, _mm_set1_epi8(-1)));
  }
  return static_cast<NUInt>(_mm_movemask_epi8(wanted));
}

}  // namespace nfe
