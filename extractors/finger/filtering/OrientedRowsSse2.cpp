// Eight pixels at a time: for each sector among their orientations (see
// StrideKernels.h) one run over the sector's slots, each lane with the
// weights of its own orientation, and the sector's lanes are kept. The
// words of two slots (each the sum of a tap's two pixels) are interleaved
// in 16-bit lanes, so that _mm_madd_epi16 forms w1 (a1 + b1) + w2 (a2 + b2)
// in 32-bit lanes.
//
// Near the border the taps outside the image read zeros, and the weight of
// those inside comes from the same weights run over words that are 1 inside
// the image; each lane then divides by its own weight.
//
// How many sectors a group holds varies from group to group without
// pattern, so a row is taken in chunks, each in two passes that branch on
// no pixel: the first lists every (group, sector) evaluation, the second
// runs down the list.
#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "finger/arithmetic/ExactDividerSse2.h"
#include "finger/filtering/OrientedRows.h"

namespace nfe {

namespace {

// Groups of eight per chunk: the list stays in a kilobyte.
constexpr NULong kChunkGroups = 32;

constexpr NULong kGroupPixels = 8;

__m128i EightWords(const SourceWord* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// The orientations of the eight pixels at orientations as 16-bit lanes,
// kNoFilter where a pixel is left alone.
__m128i GroupOrientations(const NInt* orientations) {
  return _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(orientations)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(orientations + 4)));
}

// The sectors of orientation lanes; kNoFilter shifts to itself.
__m128i SectorsOf(__m128i orientations) { return _mm_srai_epi16(orientations, kSectorShift); }

// The lanes that repeat the value of an earlier lane: each lane against
// the lanes one to seven before it, moved up with zeros shifted in.
template <std::size_t... S>
[[gnu::always_inline]] inline __m128i RepeatedLanes(__m128i lanes, std::index_sequence<S...>) {
  __m128i repeated = _mm_setzero_si128();
  ((repeated = _mm_or_si128(repeated, _mm_cmpeq_epi16(lanes, _mm_slli_si128(lanes, 2 * (S + 1))))), ...);
  return repeated;
}

// Bit k set for each lane k that holds the first pixel of its sector;
// lanes left alone have none.
[[gnu::always_inline]] inline unsigned FirstOfEachSector(__m128i sectors) {
  // Sector + 1, so that the zeros shifted in match only lanes left alone
  // (-1 + 1), which never count.
  const __m128i values = _mm_sub_epi16(sectors, _mm_set1_epi16(-1));
  const __m128i alone = _mm_cmpeq_epi16(values, _mm_setzero_si128());
  const __m128i firsts = _mm_andnot_si128(_mm_or_si128(alone, RepeatedLanes(values, std::make_index_sequence<7>())),
                                          _mm_set1_epi16(-1));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(firsts, _mm_setzero_si128())));
}

// The words around the same place in several rows of words.
template <std::size_t Count>
using Sources = std::array<const SourceWord*, Count>;

// The sums of the eight lanes: lanes 0 .. 3 and 4 .. 7.
struct Sums {
  __m128i low;
  __m128i high;
};

// Adds the products of the words of two slots with their interleaved
// weights (lanes 0 .. 3, lanes 4 .. 7) to sums.
[[gnu::always_inline]] inline void AddTwoTaps(__m128i first, __m128i second, __m128i lowWeights, __m128i highWeights,
                                              Sums& sums) {
  sums.low = _mm_add_epi32(sums.low, _mm_madd_epi16(_mm_unpacklo_epi16(first, second), lowWeights));
  sums.high = _mm_add_epi32(sums.high, _mm_madd_epi16(_mm_unpackhi_epi16(first, second), highWeights));
}

// The words of the tap offset from at: the sum of its two pixels.
[[gnu::always_inline]] inline __m128i TapWords(const SourceWord* at, std::ptrdiff_t offset) {
  return _mm_add_epi16(EightWords(at + offset), EightWords(at - offset));
}

// The weights of four lanes for one block of slots: each lane's row of
// eight weights, turned so that pair p holds the weights of slots 2p and
// 2p + 1 of the four lanes, as _mm_madd_epi16 pairs them.
[[gnu::always_inline]] inline void TurnFourRows(const std::int16_t* const* rows, std::size_t block,
                                                __m128i (&pairs)[4]) {
  const auto load = [&](std::size_t lane) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[lane] + block * kSlotBlock));
  };
  const __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
  const __m128i low01 = _mm_unpacklo_epi32(r0, r1), low23 = _mm_unpacklo_epi32(r2, r3);
  const __m128i high01 = _mm_unpackhi_epi32(r0, r1), high23 = _mm_unpackhi_epi32(r2, r3);
  pairs[0] = _mm_unpacklo_epi64(low01, low23);
  pairs[1] = _mm_unpackhi_epi64(low01, low23);
  pairs[2] = _mm_unpacklo_epi64(high01, high23);
  pairs[3] = _mm_unpackhi_epi64(high01, high23);
}

// The words of slot s of a sector around at: its tap's, or the centre
// pixel alone for slot 0.
[[gnu::always_inline]] inline __m128i SlotWords(const KernelSector& sector, const SourceWord* at, std::size_t s) {
  return s == 0 ? EightWords(at) : TapWords(at, sector.offsets[s]);
}

// Adds block b of the sector's slots to the sums over the words around
// each of sources; the weights are turned once for all sources.
template <std::size_t Count>
[[gnu::always_inline]] inline void AddBlock(const KernelSector& sector,
                                            const std::int16_t* const (&rows)[kGroupPixels], std::size_t b,
                                            const Sources<Count>& sources, Sums (&sums)[Count]) {
  __m128i low[4], high[4];
  TurnFourRows(rows, b, low);
  TurnFourRows(rows + 4, b, high);
  // Unrolled, so that the turned weights stay in registers.
#pragma GCC unroll 4
  for (std::size_t p = 0; p < 4; ++p) {
    const std::size_t s = b * kSlotBlock + 2 * p;
    for (std::size_t i = 0; i < Count; ++i)
      AddTwoTaps(SlotWords(sector, sources[i], s), SlotWords(sector, sources[i], s + 1), low[p], high[p], sums[i]);
  }
}

// A sector's sums over the words around each of sources, each lane with
// the weights row of the orientation at orientations: a pixel of another
// sector (or left alone) takes some row of this one, and its lane is not
// kept.
template <std::size_t Count>
[[gnu::always_inline]] inline void SectorSums(const KernelSector& sector, const NInt* orientations,
                                              const Sources<Count>& sources, Sums (&sums)[Count]) {
  const std::int16_t* rows[kGroupPixels];
  for (std::size_t lane = 0; lane < kGroupPixels; ++lane)
    rows[lane] = sector.weights[orientations[lane] & (kSectorOrientations - 1)];
  for (Sums& sum : sums) sum = {_mm_setzero_si128(), _mm_setzero_si128()};
  // Block 0 apart, so that the centre's test folds away.
  AddBlock(sector, rows, 0, sources, sums);
  for (std::size_t b = 1; b < static_cast<std::size_t>(sector.blocks); ++b) AddBlock(sector, rows, b, sources, sums);
}

// The filtered values of the lanes mine kept in the eight pixels at out;
// the others stay as they are.
void KeepLanes(NByte* out, __m128i mine, __m128i filtered) {
  const __m128i values = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)), _mm_setzero_si128());
  const __m128i kept = _mm_or_si128(_mm_and_si128(mine, filtered), _mm_andnot_si128(mine, values));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(kept, kept));
}

// The evaluations of a chunk: one per sector of each group, each group at
// its offset from the chunk's first pixel.
struct ChunkEvaluations {
  struct Evaluation {
    std::uint16_t offset;
    std::int16_t sector;
  };

  Evaluation items[kChunkGroups * kGroupPixels];
  NULong count = 0;

  [[gnu::always_inline]] void Add(const NInt* orientations, NULong offset) {
    const __m128i sectors = SectorsOf(GroupOrientations(orientations));
    alignas(16) std::int16_t values[kGroupPixels];
    _mm_store_si128(reinterpret_cast<__m128i*>(values), sectors);
    AddFirsts(values, static_cast<std::uint16_t>(offset), FirstOfEachSector(sectors),
              std::make_index_sequence<kGroupPixels>());
  }

 private:
  // Every lane is written and only the first of each sector counted.
  template <std::size_t... L>
  void AddFirsts(const std::int16_t* values, std::uint16_t offset, unsigned firsts, std::index_sequence<L...>) {
    ((items[count] = {offset, values[L]}, count += firsts >> L & 1), ...);
  }
};

// evaluate(x, sector) for every sector of every group of eight of
// [from, to), at least eight pixels: the last group ends at to and may take
// again pixels of the one before, which each pixel's value, read from the
// source alone, leaves as they were. A chunk's groups are listed from its
// first group's first pixel, which for a last chunk of fewer than eight
// pixels lies before the chunk.
template <typename Evaluate>
void ForEachGroupSector(const NInt* orientations, NULong from, NULong to, Evaluate evaluate) {
  ChunkEvaluations evaluations;
  for (NULong x = from; x < to; x += kChunkGroups * kGroupPixels) {
    const NULong base = std::min(x, to - kGroupPixels);
    evaluations.count = 0;
    for (NULong group = x; group < to && group < x + kChunkGroups * kGroupPixels; group += kGroupPixels) {
      const NULong first = std::min(group, to - kGroupPixels);
      evaluations.Add(orientations + first, first - base);
    }
    for (NULong i = 0; i < evaluations.count; ++i)
      evaluate(base + evaluations.items[i].offset, evaluations.items[i].sector);
  }
}

// Every pixel of [from, to) whose orientation is not kNoFilter gets
// finish(sums), the bytes from its sums over the words around each of
// sources (pixel 0 of the row each).
template <std::size_t Count, typename Finish>
void FilterGroups(const StrideKernels& kernels, const NInt* orientations, const Sources<Count>& sources, NByte* out,
                  NULong from, NULong to, Finish finish) {
  ForEachGroupSector(orientations, from, to, [&](NULong x, std::int16_t s) {
    Sources<Count> around;
    for (std::size_t i = 0; i < Count; ++i) around[i] = sources[i] + x;
    Sums sums[Count];
    SectorSums(kernels.bySector[s], orientations + x, around, sums);
    KeepLanes(out + x, _mm_cmpeq_epi16(SectorsOf(GroupOrientations(orientations + x)), _mm_set1_epi16(s)),
              finish(sums));
  });
}

}  // namespace

void FilterInteriorSse2(const InteriorRow& row, NULong from, NULong to) {
  if (to - from < kGroupPixels) {
    FilterInteriorScalar(row, from, to);
    return;
  }
  const ExactDividerSse2 divider(*row.divider);
  FilterGroups(*row.kernels, row.orientations, Sources<1>{row.centre}, row.out, from, to, [&](const Sums (&sums)[1]) {
    return _mm_packs_epi32(divider.Divide(sums[0].low), divider.Divide(sums[0].high));
  });
}

void FilterBorderSse2(const BorderRow& row, NULong from, NULong to) {
  if (to - from < kGroupPixels) {
    FilterBorderScalar(row, from, to);
    return;
  }
  // The sums of the pixels, then the weights inside.
  FilterGroups(*row.kernels, row.orientations, Sources<2>{row.centre, row.inside}, row.out, from, to,
               [](const Sums (&sums)[2]) {
                 return _mm_packs_epi32(DivideLanes(sums[0].low, sums[1].low), DivideLanes(sums[0].high, sums[1].high));
               });
}

}  // namespace nfe
