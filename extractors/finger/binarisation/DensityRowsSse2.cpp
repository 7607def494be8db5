// Flags eight pixels (or the sixteen half-pixel points of eight pixels) at a
// time from 16-bit sums of the 3 x 3 neighbourhood or the half-pixel sample
// (at most 9 x 255). Densities four pixels at a time: edges 255 / counted in
// single precision, exact after truncation while the counts stay below
// 65794 (the numerator is then below 2^24, and a quotient below 256 that
// is not whole lies at least 1 / counted from the next, beyond its
// rounding); the factor's product (at most 25500) from _mm_madd_epi16 and
// its division by 100 by exact reciprocal. The factors are read lane by
// lane.
#include <cstring>
#include <initializer_list>

#include "finger/arithmetic/ExactDividerSse2.h"
#include "finger/binarisation/DensityRows.h"
#include "finger/rows/LanesSse2.h"

namespace nfe {

namespace {

__m128i LoadEight(const NByte* at) {
  return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), _mm_setzero_si128());
}

// Eight 16-bit flags (0 or 1) as bytes at out.
void StoreEightFlags(NByte* out, __m128i flags) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packs_epi16(flags, flags));
}

// 16-bit lanes that are all ones where sums pass the edge test.
__m128i EdgeLanes(__m128i sums) {
  return _mm_andnot_si128(_mm_cmpgt_epi16(sums, _mm_set1_epi16(kEdgeSumAtMost)),
                          _mm_cmpgt_epi16(sums, _mm_set1_epi16(kEdgeSumAbove)));
}

// Sixteen 16-bit flags in two vectors, as bytes at out.
void StoreSixteenFlags(NByte* out, __m128i first, __m128i second) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_and_si128(_mm_packs_epi16(first, second), _mm_set1_epi8(1)));
}

// Four counts at scale x, x + 1, ... (every other value when scale is 2).
__m128i FourCounts(const NUInt* counts, NULong scale, NULong x) {
  if (scale == 1) return LoadLanes(counts + x);
  const __m128i first = LoadLanes(counts + 2 * x), second = LoadLanes(counts + 2 * x + 4);
  return _mm_unpacklo_epi64(_mm_shuffle_epi32(first, _MM_SHUFFLE(2, 0, 2, 0)),
                            _mm_shuffle_epi32(second, _MM_SHUFFLE(2, 0, 2, 0)));
}

}  // namespace

void EdgeFlagsRowSse2(const EdgeFlagRows& rows, NULong width, NByte* counted, NByte* edges) {
  if (rows.borderRow || width < 10) {
    EdgeFlagsRowScalar(rows, width, counted, edges);
    return;
  }
  EdgeFlagsAt(rows, 0, width, counted, edges);
  const __m128i one = _mm_set1_epi16(1);
  // Pixels x .. x + 7 read columns x - 1 .. x + 8, all inside while
  // x + 8 <= width - 1.
  NULong x = 1;
  for (; x + 9 <= width; x += 8) {
    __m128i sum = _mm_setzero_si128();
    for (const NByte* line : {rows.above, rows.row, rows.below}) {
      sum = _mm_add_epi16(sum, _mm_add_epi16(_mm_add_epi16(LoadEight(line + x - 1), LoadEight(line + x)),
                                             LoadEight(line + x + 1)));
    }
    const __m128i usable = _mm_cmpgt_epi16(_mm_set1_epi16(0x80), LoadEight(rows.orientations + x));
    const __m128i edge = EdgeLanes(sum);
    StoreEightFlags(counted + x, _mm_and_si128(usable, one));
    StoreEightFlags(edges + x, _mm_and_si128(_mm_and_si128(usable, edge), one));
  }
  for (; x < width; ++x) EdgeFlagsAt(rows, x, width, counted, edges);
}

void HalfPixelFlagsRowSse2(const HalfPixelRows& rows, NULong width, NByte* counted, NByte* edges) {
  if (width < 10) {
    HalfPixelFlagsRowScalar(rows, width, counted, edges);
    return;
  }
  HalfPixelFlagsAt(rows, 1, counted, edges);
  // Pixels c .. c + 7 give points 2 c .. 2 c + 15 and read columns c - 1 ..
  // c + 8, all inside while c + 8 <= width - 1.
  NULong c = 1;
  for (; c + 9 <= width; c += 8) {
    const auto sample = [](const NByte* own, const NByte* other) {
      return _mm_add_epi16(_mm_slli_epi16(LoadEight(own), 1), LoadEight(other));
    };
    const __m128i middle = _mm_slli_epi16(sample(rows.own + c, rows.other + c), 1);
    const __m128i even = _mm_add_epi16(middle, sample(rows.own + c - 1, rows.other + c - 1));
    const __m128i odd = _mm_add_epi16(middle, sample(rows.own + c + 1, rows.other + c + 1));
    const __m128i usable = _mm_cmpgt_epi16(_mm_set1_epi16(0x80), LoadEight(rows.orientations + c));
    const __m128i evenEdges = _mm_and_si128(usable, EdgeLanes(even)), oddEdges = _mm_and_si128(usable, EdgeLanes(odd));
    StoreSixteenFlags(counted + 2 * c, _mm_unpacklo_epi16(usable, usable), _mm_unpackhi_epi16(usable, usable));
    StoreSixteenFlags(edges + 2 * c, _mm_unpacklo_epi16(evenEdges, oddEdges), _mm_unpackhi_epi16(evenEdges, oddEdges));
  }
  for (NULong k = 2 * c; k + 1 < 2 * width; ++k) HalfPixelFlagsAt(rows, k, counted, edges);
}

void DensityRowSse2(const DensityCounts& counts, const NByte* orientations, NByte* out, NULong width) {
  NULong x = 0;
  if (counts.mostCounted < 65794) {
    const ExactDividerSse2 byHundred{ExactDivider(100)};
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= width; x += 4) {
      const __m128i counted = FourCounts(counts.counted, counts.scale, x);
      const __m128i edges = FourCounts(counts.edges, counts.scale, x);
      const __m128i scaled = _mm_sub_epi32(_mm_slli_epi32(edges, 8), edges);
      const __m128i share = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(scaled), _mm_cvtepi32_ps(counted)));
      const __m128i factor =
          _mm_setr_epi32(NfeDensityFactor[orientations[x] & 127], NfeDensityFactor[orientations[x + 1] & 127],
                         NfeDensityFactor[orientations[x + 2] & 127], NfeDensityFactor[orientations[x + 3] & 127]);
      const __m128i density = _mm_andnot_si128(_mm_cmpeq_epi32(counted, zero),
                                               byHundred.Divide(_mm_madd_epi16(share, factor)));
      const __m128i words = _mm_packs_epi32(density, density);
      const auto bytes = static_cast<NUInt>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
      std::memcpy(out + x, &bytes, sizeof bytes);
    }
  }
  DensityRowScalar({counts.counted + counts.scale * x, counts.edges + counts.scale * x, counts.scale,
                    counts.mostCounted},
                   orientations + x, out + x, width - x);
}

}  // namespace nfe
