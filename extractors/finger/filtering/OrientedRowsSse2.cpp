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
// Which sectors a group holds varies from group to group without pattern,
// so a row is taken in chunks, each in two passes that branch on no pixel:
// the first lists every (group, sector) evaluation, the second runs down
// the list.
#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "finger/arithmetic/ExactDividerSse2.h"
#include "finger/filtering/OrientedRows.h"

namespace nfe {

namespace {

// Groups of eight per chunk: the list and the groups' lanes stay in two
// kilobytes.
constexpr NULong kChunkGroups = 32;

constexpr NULong kGroupPixels = 8;

// The bytes of one orientation's slot weights: the start of the last row
// still fits in 16 bits.
constexpr std::int16_t kRowBytes = sizeof(std::int16_t) * kSectorSlots;
static_assert((kKernelOrientations - 1) * kRowBytes <= INT16_MAX);

__m128i EightWords(const SourceWord* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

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
[[gnu::always_inline]] inline void AddTwoSlots(__m128i first, __m128i second, __m128i lowWeights,
                                               __m128i highWeights, Sums& sums) {
  sums.low = _mm_add_epi32(sums.low, _mm_madd_epi16(_mm_unpacklo_epi16(first, second), lowWeights));
  sums.high = _mm_add_epi32(sums.high, _mm_madd_epi16(_mm_unpackhi_epi16(first, second), highWeights));
}

// The words of slot s of a sector around at: the sum of its tap's two
// pixels, or the centre pixel alone for slot 0.
[[gnu::always_inline]] inline __m128i SlotWords(const SectorSlots& slots, const SourceWord* at, std::size_t s) {
  if (s == 0) return EightWords(at);
  const std::ptrdiff_t offset = slots.offsets[s];
  return _mm_add_epi16(EightWords(at + offset), EightWords(at - offset));
}

// The lanes of a group as the evaluations read them: where each lane's
// weights row starts in the slot weights (in bytes), and each lane's
// sector (-1 where the pixel is left alone).
struct GroupLanes {
  alignas(16) std::uint16_t rowBytes[kGroupPixels];
  __m128i sectors;
};

// The weights of four lanes for one block of slots: each lane's row of
// eight weights, turned so that pair p holds the weights of slots 2p and
// 2p + 1 of the four lanes, as _mm_madd_epi16 pairs them.
[[gnu::always_inline]] inline void TurnFourRows(const char* weights, const std::uint16_t* rowBytes, std::size_t block,
                                                __m128i (&pairs)[4]) {
  const std::size_t blockBytes = block * kSlotBlock * sizeof(std::int16_t);
  const auto load = [&](std::size_t lane) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + rowBytes[lane] + blockBytes));
  };
  const __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
  const __m128i low01 = _mm_unpacklo_epi32(r0, r1), low23 = _mm_unpacklo_epi32(r2, r3);
  const __m128i high01 = _mm_unpackhi_epi32(r0, r1), high23 = _mm_unpackhi_epi32(r2, r3);
  pairs[0] = _mm_unpacklo_epi64(low01, low23);
  pairs[1] = _mm_unpackhi_epi64(low01, low23);
  pairs[2] = _mm_unpacklo_epi64(high01, high23);
  pairs[3] = _mm_unpackhi_epi64(high01, high23);
}

// Adds block b of a sector's slots to the sums over the words around each
// of sources; the weights are turned once for all sources.
template <std::size_t Count>
[[gnu::always_inline]] inline void AddBlock(const SectorSlots& slots, const char* weights,
                                            const std::uint16_t* rowBytes, std::size_t b,
                                            const Sources<Count>& sources, Sums (&sums)[Count]) {
  __m128i low[4], high[4];
  TurnFourRows(weights, rowBytes, b, low);
  TurnFourRows(weights, rowBytes + 4, b, high);
  // Unrolled, so that the turned weights stay in registers.
#pragma GCC unroll 4
  for (std::size_t p = 0; p < 4; ++p) {
    const std::size_t s = b * kSlotBlock + 2 * p;
    for (std::size_t i = 0; i < Count; ++i)
      AddTwoSlots(SlotWords(slots, sources[i], s), SlotWords(slots, sources[i], s + 1), low[p], high[p], sums[i]);
  }
}

// A sector's sums over the words around each of sources, each lane with
// the weights row of its own orientation: a lane of another sector (or
// left alone) takes its row too, and is not kept. Inline in each kernel, so
// that the sums stay in registers.
template <std::size_t Count>
[[gnu::always_inline]] inline void SectorSums(const StrideKernels& kernels, std::int16_t sector,
                                              const GroupLanes& lanes, const Sources<Count>& sources,
                                              Sums (&sums)[Count]) {
  const SectorSlots& slots = kernels.sectors[sector];
  const char* weights = reinterpret_cast<const char*>(kernels.slotWeights);
  const std::uint16_t* rowBytes = lanes.rowBytes;
  for (Sums& sum : sums) sum = {_mm_setzero_si128(), _mm_setzero_si128()};
  // Block 0 apart, so that the centre's test folds away.
  AddBlock(slots, weights, rowBytes, 0, sources, sums);
  for (std::size_t b = 1; b < static_cast<std::size_t>(slots.blocks); ++b)
    AddBlock(slots, weights, rowBytes, b, sources, sums);
}

// The filtered values of the lanes mine kept in the eight pixels at out;
// the others stay as they are.
void KeepLanes(NByte* out, __m128i mine, __m128i filtered) {
  const __m128i values = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)), _mm_setzero_si128());
  const __m128i kept = _mm_or_si128(_mm_and_si128(mine, filtered), _mm_andnot_si128(mine, values));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(kept, kept));
}

// A chunk's groups with their lanes, and its evaluations: one per sector
// of each group.
struct ChunkEvaluations {
  struct Evaluation {
    std::uint16_t group;
    std::int16_t sector;
  };

  NULong offsets[kChunkGroups];  // each group's first pixel
  GroupLanes lanes[kChunkGroups];
  Evaluation items[kChunkGroups * kSectors];
};

// Lists group g of a chunk, its first pixel at x, and its evaluations from
// item count on, answering the count after them.
[[gnu::always_inline]] inline NULong ListGroup(const NInt* orientations, NULong x, std::uint16_t g, NULong count,
                                              ChunkEvaluations& chunk) {
  const __m128i values = _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(orientations + x)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(orientations + x + 4)));
  // kNoFilter takes the row of orientation 127 and shifts to sector -1.
  const __m128i rowBytes =
      _mm_mullo_epi16(_mm_and_si128(values, _mm_set1_epi16(kKernelOrientations - 1)), _mm_set1_epi16(kRowBytes));
  const __m128i sectors = _mm_srai_epi16(values, kSectorShift);
  chunk.offsets[g] = x;
  _mm_store_si128(reinterpret_cast<__m128i*>(chunk.lanes[g].rowBytes), rowBytes);
  chunk.lanes[g].sectors = sectors;
  // Every sector is written and only those present counted.
#pragma GCC unroll 4
  for (std::int16_t s = 0; s < kSectors; ++s) {
    chunk.items[count] = {g, s};
    count += _mm_movemask_epi8(_mm_cmpeq_epi16(sectors, _mm_set1_epi16(s))) != 0 ? 1 : 0;
  }
  return count;
}

// evaluate(x, sector, lanes) for every sector of every group of eight of
// [from, to), at least eight pixels: the last group ends at to and may take
// again pixels of the one before, which each pixel's value, read from the
// source alone, leaves as they were.
template <typename Evaluate>
void ForEachGroupSector(const NInt* orientations, NULong from, NULong to, Evaluate evaluate) {
  ChunkEvaluations chunk;
  for (NULong x = from; x < to; x += kChunkGroups * kGroupPixels) {
    NULong count = 0;
    std::uint16_t g = 0;
    for (NULong group = x; group < to && group < x + kChunkGroups * kGroupPixels; group += kGroupPixels, ++g)
      count = ListGroup(orientations, std::min(group, to - kGroupPixels), g, count, chunk);
    for (NULong i = 0; i < count; ++i) {
      const ChunkEvaluations::Evaluation& item = chunk.items[i];
      evaluate(chunk.offsets[item.group], item.sector, chunk.lanes[item.group]);
    }
  }
}

// Every pixel of [from, to) whose orientation is not kNoFilter gets
// finish(sums), the bytes from its sums over the words around each of
// sources (pixel 0 of the row each).
template <std::size_t Count, typename Finish>
void FilterGroups(const StrideKernels& kernels, const NInt* orientations, const Sources<Count>& sources, NByte* out,
                  NULong from, NULong to, Finish finish) {
  ForEachGroupSector(orientations, from, to, [&](NULong x, std::int16_t sector, const GroupLanes& lanes) {
    Sources<Count> around;
    for (std::size_t i = 0; i < Count; ++i) around[i] = sources[i] + x;
    Sums sums[Count];
    SectorSums(kernels, sector, lanes, around, sums);
    KeepLanes(out + x, _mm_cmpeq_epi16(lanes.sectors, _mm_set1_epi16(sector)), finish(sums));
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
