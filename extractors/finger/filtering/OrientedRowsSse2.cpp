// Eight pixels at a time: for each orientation among them the whole kernel
// runs over all eight lanes (the sums of the two pixels of two taps
// interleaved in 16-bit lanes, so that _mm_madd_epi16 forms
// w1 (a1 + b1) + w2 (a2 + b2) in 32-bit lanes), and its lanes are kept (a
// group of eight orientations still costs less so than pixel by pixel). The
// pixels after the last group take the scalar sum.
//
// How many orientations a group holds varies from group to group without
// pattern, so a row is taken in chunks, each in two passes that branch on
// no pixel: the first lists every (group, orientation) evaluation, the
// second runs down the list.
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "finger/arithmetic/ExactDividerSse2.h"
#include "finger/filtering/OrientedRows.h"

namespace nfe {

namespace {

// Groups of eight per chunk: the list stays in a kilobyte.
constexpr NULong kChunkGroups = 32;

constexpr NULong kGroupPixels = 8;

__m128i EightPixels(const SourceWord* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// The orientations of the eight pixels at orientations as 16-bit lanes,
// kNoFilter where a pixel is left alone.
__m128i GroupOrientations(const NInt* orientations) {
  return _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(orientations)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(orientations + 4)));
}

// The lanes that repeat the value of an earlier lane: each lane against
// the lanes one to seven before it, moved up with zeros shifted in.
template <std::size_t... S>
__m128i RepeatedLanes(__m128i lanes, std::index_sequence<S...>) {
  __m128i repeated = _mm_setzero_si128();
  ((repeated = _mm_or_si128(repeated, _mm_cmpeq_epi16(lanes, _mm_slli_si128(lanes, 2 * (S + 1))))), ...);
  return repeated;
}

// Bit k set for each lane k that holds the first pixel of its orientation;
// lanes left alone have none.
unsigned FirstOfEachOrientation(__m128i orientations) {
  // Orientation + 1, so that the zeros shifted in match only lanes left
  // alone (kNoFilter + 1), which never count.
  const __m128i values = _mm_sub_epi16(orientations, _mm_set1_epi16(-1));
  const __m128i alone = _mm_cmpeq_epi16(values, _mm_setzero_si128());
  const __m128i firsts = _mm_andnot_si128(_mm_or_si128(alone, RepeatedLanes(values, std::make_index_sequence<7>())),
                                          _mm_set1_epi16(-1));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(firsts, _mm_setzero_si128())));
}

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

// One kernel over the group at x, kept in the lanes of its orientation.
void Evaluate(const InteriorRow& row, const ExactDividerSse2& divider, NULong x, std::int16_t orientation) {
  const Sums sums = KernelSums(row.kernels[orientation], row.centre + x);
  const __m128i filtered = _mm_packs_epi32(divider.Divide(sums.low), divider.Divide(sums.high));
  const __m128i mine = _mm_cmpeq_epi16(GroupOrientations(row.orientations + x), _mm_set1_epi16(orientation));
  const __m128i values =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row.out + x)), _mm_setzero_si128());
  const __m128i kept = _mm_or_si128(_mm_and_si128(mine, filtered), _mm_andnot_si128(mine, values));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(row.out + x), _mm_packus_epi16(kept, kept));
}

// The evaluations of a chunk: one per orientation of each group.
struct ChunkEvaluations {
  struct Evaluation {
    std::uint16_t group;
    std::int16_t orientation;
  };

  Evaluation items[kChunkGroups * kGroupPixels];
  NULong count = 0;

  // Every lane is written and only the first of each orientation counted.
  void List(const NInt* orientations, NULong groups) {
    count = 0;
    for (NULong g = 0; g < groups; ++g) {
      const __m128i lanes = GroupOrientations(orientations + g * kGroupPixels);
      const unsigned firsts = FirstOfEachOrientation(lanes);
      alignas(16) std::int16_t values[kGroupPixels];
      _mm_store_si128(reinterpret_cast<__m128i*>(values), lanes);
      for (NULong lane = 0; lane < kGroupPixels; ++lane) {
        items[count] = {static_cast<std::uint16_t>(g), values[lane]};
        count += firsts >> lane & 1;
      }
    }
  }
};

}  // namespace

void FilterInteriorSse2(const InteriorRow& row, NULong from, NULong to) {
  const ExactDividerSse2 divider(*row.divider);
  ChunkEvaluations evaluations;
  NULong x = from;
  while (x + kGroupPixels <= to) {
    const NULong groups = std::min((to - x) / kGroupPixels, kChunkGroups);
    evaluations.List(row.orientations + x, groups);
    for (NULong i = 0; i < evaluations.count; ++i) {
      const ChunkEvaluations::Evaluation& evaluation = evaluations.items[i];
      Evaluate(row, divider, x + evaluation.group * kGroupPixels, evaluation.orientation);
    }
    x += groups * kGroupPixels;
  }
  FilterInteriorScalar(row, x, to);
}

}  // namespace nfe
