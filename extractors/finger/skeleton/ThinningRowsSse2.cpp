// Sixteen pixels at a time: the pattern index of each is built in its byte
// lane from the eight neighbour comparisons, and groups holding ridge
// pixels with a background neighbour (the table never deletes a pixel whose
// neighbours are all ridge) are looked up lane by lane.
#include <emmintrin.h>

#include "finger/skeleton/ThinningRows.h"

namespace nfe {

namespace {

__m128i Load(const NByte* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// The table of the second sub-pass, indexed by the pattern itself.
constexpr std::array<bool, 256> HalfTurnTable() {
  std::array<bool, 256> table{};
  for (NUInt pattern = 0; pattern < 256; ++pattern) table[pattern] = kThinningTable[HalfTurn(pattern)];
  return table;
}

constexpr std::array<bool, 256> kHalfTurnTable = HalfTurnTable();

// The lanes that are not candidates are looked up as this pattern.
constexpr NUInt kAllRidge = 255;
static_assert(!kThinningTable[kAllRidge] && !kHalfTurnTable[kAllRidge]);

// The lanes of at that are ridge pixels, holding bit.
__m128i RidgeBit(const NByte* at, char bit) {
  return _mm_and_si128(_mm_cmpeq_epi8(Load(at), _mm_setzero_si128()), _mm_set1_epi8(bit));
}

}  // namespace

NULong ThinRowSse2(const ThinningRows& rows, NULong width, int subPass, NUInt* deleted) {
  const std::array<bool, 256>& table = subPass == 0 ? kThinningTable : kHalfTurnTable;
  NULong count = 0;
  // Pixels x .. x + 15 read columns x - 1 .. x + 16, all inside while
  // x + 16 <= width - 1.
  NULong x = 1;
  for (; x + 17 <= width; x += 16) {
    const __m128i ridge = _mm_cmpeq_epi8(Load(rows.original + x), _mm_setzero_si128());
    if (_mm_movemask_epi8(ridge) == 0) continue;
    const __m128i pattern = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(RidgeBit(rows.above + x, 1), RidgeBit(rows.above + x + 1, 2)),
                     _mm_or_si128(RidgeBit(rows.original + x + 1, 4), RidgeBit(rows.below + x + 1, 8))),
        _mm_or_si128(_mm_or_si128(RidgeBit(rows.below + x, 16), RidgeBit(rows.below + x - 1, 32)),
                     _mm_or_si128(RidgeBit(rows.original + x - 1, 64), RidgeBit(rows.above + x - 1, -128))));
    // Lanes that are not candidates read the pattern of a pixel whose
    // neighbours are all ridge, which the table keeps; every lane is written
    // and only a deleted one is kept, so nothing branches on the pixels.
    const __m128i candidates = _mm_andnot_si128(_mm_cmpeq_epi8(pattern, _mm_set1_epi8(-1)), ridge);
    if (_mm_movemask_epi8(candidates) == 0) continue;
    alignas(16) NByte patterns[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(patterns),
                    _mm_or_si128(_mm_and_si128(candidates, pattern), _mm_andnot_si128(candidates, _mm_set1_epi8(-1))));
    for (NUInt lane = 0; lane < 16; ++lane) {
      deleted[count] = static_cast<NUInt>(x) + lane;
      count += table[patterns[lane]] ? 1 : 0;
    }
  }
  for (; x + 1 < width; ++x) {
    if (ThinsAt(rows, x, subPass)) deleted[count++] = static_cast<NUInt>(x);
  }
  return count;
}

}  // namespace nfe
