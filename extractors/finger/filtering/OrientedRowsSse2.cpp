// Eight pixels at a time: for each orientation among them the whole kernel
// runs over all eight lanes (the sums of the two pixels of two taps
// interleaved in 16-bit lanes, so that _mm_madd_epi16 forms
// w1 (a1 + b1) + w2 (a2 + b2) in 32-bit lanes), and its lanes are kept (a
// group of eight orientations still costs less so than pixel by pixel).
//
// Near the border the taps outside the image read zeros, and the weight of
// those inside comes from the same kernel run over words that are 1 inside
// the image; each lane then divides by its own weight.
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
[[gnu::always_inline]] inline __m128i RepeatedLanes(__m128i lanes, std::index_sequence<S...>) {
  __m128i repeated = _mm_setzero_si128();
  ((repeated = _mm_or_si128(repeated, _mm_cmpeq_epi16(lanes, _mm_slli_si128(lanes, 2 * (S + 1))))), ...);
  return repeated;
}

// Bit k set for each lane k that holds the first pixel of its orientation;
// lanes left alone have none.
[[gnu::always_inline]] inline unsigned FirstOfEachOrientation(__m128i orientations) {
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

// Inline in each kernel, so that the sums stay in registers.
[[gnu::always_inline]] inline Sums KernelSums(const KernelOffsets& kernel, const SourceWord* at) {
  // The centre's weight times its pixel (paired with 0), then the taps two
  // at a time.
  const __m128i zero = _mm_setzero_si128();
  const __m128i centre = EightPixels(at);
  const __m128i centreWeight = _mm_set1_epi32(kernel.centre);
  Sums sums{_mm_madd_epi16(_mm_unpacklo_epi16(centre, zero), centreWeight),
            _mm_madd_epi16(_mm_unpackhi_epi16(centre, zero), centreWeight)};
  for (NInt p = 0; p < kernel.pairCount; ++p) {
    const std::ptrdiff_t first = kernel.pairOffsets[p][0], second = kernel.pairOffsets[p][1];
    const __m128i firstPixels = _mm_add_epi16(EightPixels(at + first), EightPixels(at - first));
    const __m128i secondPixels = _mm_add_epi16(EightPixels(at + second), EightPixels(at - second));
    const __m128i weights = _mm_load_si128(reinterpret_cast<const __m128i*>(kernel.weightPairs[p]));
    sums.low = _mm_add_epi32(sums.low, _mm_madd_epi16(_mm_unpacklo_epi16(firstPixels, secondPixels), weights));
    sums.high = _mm_add_epi32(sums.high, _mm_madd_epi16(_mm_unpackhi_epi16(firstPixels, secondPixels), weights));
  }
  return sums;
}

// The filtered values of the lanes of orientation o kept in the eight
// pixels at out + x; the others stay as they are.
void KeepLanes(const NInt* orientations, NByte* out, NULong x, std::int16_t orientation, __m128i filtered) {
  const __m128i mine = _mm_cmpeq_epi16(GroupOrientations(orientations + x), _mm_set1_epi16(orientation));
  const __m128i values =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + x)), _mm_setzero_si128());
  const __m128i kept = _mm_or_si128(_mm_and_si128(mine, filtered), _mm_andnot_si128(mine, values));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(kept, kept));
}

// The evaluations of a chunk: one per orientation of each group, each
// group at its offset from the chunk's first pixel.
struct ChunkEvaluations {
  struct Evaluation {
    std::uint16_t offset;
    std::int16_t orientation;
  };

  Evaluation items[kChunkGroups * kGroupPixels];
  NULong count = 0;

  [[gnu::always_inline]] void Add(const NInt* orientations, NULong offset) {
    const __m128i lanes = GroupOrientations(orientations);
    alignas(16) std::int16_t values[kGroupPixels];
    _mm_store_si128(reinterpret_cast<__m128i*>(values), lanes);
    AddFirsts(values, static_cast<std::uint16_t>(offset), FirstOfEachOrientation(lanes),
              std::make_index_sequence<kGroupPixels>());
  }

 private:
  // Every lane is written and only the first of each orientation counted.
  template <std::size_t... L>
  void AddFirsts(const std::int16_t* values, std::uint16_t offset, unsigned firsts, std::index_sequence<L...>) {
    ((items[count] = {offset, values[L]}, count += firsts >> L & 1), ...);
  }
};

// evaluate(x, orientation) for every orientation of every group of eight
// of [from, to), at least eight pixels: the last group ends at to and may
// take again pixels of the one before, which each pixel's value, read from
// the source alone, leaves as they were. A chunk's groups are listed from
// its first group's first pixel, which for a last chunk of fewer than
// eight pixels lies before the chunk.
template <typename Evaluate>
void ForEachGroupOrientation(const NInt* orientations, NULong from, NULong to, Evaluate evaluate) {
  ChunkEvaluations evaluations;
  for (NULong x = from; x < to; x += kChunkGroups * kGroupPixels) {
    const NULong base = std::min(x, to - kGroupPixels);
    evaluations.count = 0;
    for (NULong group = x; group < to && group < x + kChunkGroups * kGroupPixels; group += kGroupPixels) {
      const NULong first = std::min(group, to - kGroupPixels);
      evaluations.Add(orientations + first, first - base);
    }
    for (NULong i = 0; i < evaluations.count; ++i)
      evaluate(base + evaluations.items[i].offset, evaluations.items[i].orientation);
  }
}

}  // namespace

void FilterInteriorSse2(const InteriorRow& row, NULong from, NULong to) {
  if (to - from < kGroupPixels) {
    FilterInteriorScalar(row, from, to);
    return;
  }
  const ExactDividerSse2 divider(*row.divider);
  ForEachGroupOrientation(row.orientations, from, to, [&](NULong x, std::int16_t orientation) {
    const Sums sums = KernelSums(row.kernels[orientation], row.centre + x);
    KeepLanes(row.orientations, row.out, x, orientation,
              _mm_packs_epi32(divider.Divide(sums.low), divider.Divide(sums.high)));
  });
}

void FilterBorderSse2(const BorderRow& row, NULong from, NULong to) {
  if (to - from < kGroupPixels) {
    FilterBorderScalar(row, from, to);
    return;
  }
  ForEachGroupOrientation(row.orientations, from, to, [&](NULong x, std::int16_t orientation) {
    const KernelOffsets& kernel = row.kernels[orientation];
    const Sums sums = KernelSums(kernel, row.centre + x);
    const Sums weights = KernelSums(kernel, row.inside + x);
    KeepLanes(row.orientations, row.out, x, orientation,
              _mm_packs_epi32(DivideLanes(sums.low, weights.low), DivideLanes(sums.high, weights.high)));
  });
}

}  // namespace nfe
