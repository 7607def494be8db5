// Eight pixels at a time when they share few orientations: for each
// orientation among them the whole kernel runs over all eight lanes (the
// sums of the two pixels of two taps interleaved in 16-bit lanes, so that
// _mm_madd_epi16 forms w1 (a1 + b1) + w2 (a2 + b2) in 32-bit lanes), and
// its lanes are kept. Pixels in groups of many orientations, and those
// after the last group, take the scalar sum.
#include <emmintrin.h>

#include <cstdint>

#include "finger/arithmetic/ExactDividerSse2.h"
#include "finger/filtering/OrientedRows.h"

namespace nfe {

namespace {

// More orientations than this in a group of eight cost more in vectors
// than pixel by pixel.
constexpr int kMostOrientations = 4;

__m128i EightPixels(const SourceWord* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// The sums of one kernel over pixels at .. at + 7: lanes 0 .. 3 and 4 .. 7.
struct Sums {
  __m128i low;
  __m128i high;
};

// The weights' products with pixel pairs given as 16-bit lanes: weights
// holds the first pair's weight in its low half and the second's in its
// high half.
void AddPair(Sums& sums, __m128i first, __m128i second, NUInt weights) {
  const __m128i both = _mm_set1_epi32(static_cast<NInt>(weights));
  sums.low = _mm_add_epi32(sums.low, _mm_madd_epi16(_mm_unpacklo_epi16(first, second), both));
  sums.high = _mm_add_epi32(sums.high, _mm_madd_epi16(_mm_unpackhi_epi16(first, second), both));
}

Sums KernelSums(const KernelOffsets& kernel, const SourceWord* at) {
  const __m128i zero = _mm_setzero_si128();
  Sums sums{zero, zero};
  const auto tap = [&](NInt i) {
    return _mm_add_epi16(EightPixels(at + kernel.offsets[i]), EightPixels(at - kernel.offsets[i]));
  };
  // The centre pairs with nothing: weight 0 for the second half.
  AddPair(sums, EightPixels(at), zero, static_cast<NUInt>(kernel.centre));
  NInt i = 0;
  for (; i + 2 <= kernel.count; i += 2) AddPair(sums, tap(i), tap(i + 1), kernel.weightPairs[i / 2]);
  if (i < kernel.count) AddPair(sums, tap(i), zero, kernel.weightPairs[i / 2]);
  return sums;
}

}  // namespace

void FilterInteriorSse2(const InteriorRow& row, NULong from, NULong to) {
  const ExactDividerSse2 divider(*row.divider);
  NULong x = from;
  for (; x + 8 <= to; x += 8) {
    const __m128i lanes = _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row.orientations + x)),
                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.orientations + x + 4)));
    alignas(16) std::int16_t orientation[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(orientation), lanes);
    // The orientations of the group, each with its lanes as 16-bit masks;
    // pixels left alone need none.
    __m128i pending = _mm_xor_si128(_mm_cmpeq_epi16(lanes, _mm_set1_epi16(kNoFilter)), _mm_set1_epi16(-1));
    std::int16_t chosen[kMostOrientations];
    __m128i masks[kMostOrientations];
    int count = 0;
    for (int mask = _mm_movemask_epi8(pending); mask != 0 && count < kMostOrientations;
         mask = _mm_movemask_epi8(pending), ++count) {
      chosen[count] = orientation[__builtin_ctz(static_cast<unsigned>(mask)) / 2];
      masks[count] = _mm_cmpeq_epi16(lanes, _mm_set1_epi16(chosen[count]));
      pending = _mm_andnot_si128(masks[count], pending);
    }
    if (_mm_movemask_epi8(pending) != 0) {
      FilterInteriorScalar(row, x, x + 8);
      continue;
    }
    __m128i values = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row.out + x)),
                                       _mm_setzero_si128());
    for (int k = 0; k < count; ++k) {
      const Sums sums = KernelSums(row.kernels[chosen[k]], row.centre + x);
      const __m128i filtered = _mm_packs_epi32(divider.Divide(sums.low), divider.Divide(sums.high));
      values = _mm_or_si128(_mm_and_si128(masks[k], filtered), _mm_andnot_si128(masks[k], values));
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(row.out + x), _mm_packus_epi16(values, values));
  }
  FilterInteriorScalar(row, x, to);
}

}  // namespace nfe
