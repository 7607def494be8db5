// The table is evaluated by nibbles of the pattern index: the low nibble
// holds neighbours a, aR, r, bR and the high one b, bL, l, aL. For each
// low nibble the table deletes with a set of high nibbles, so a word of
// deletions is the OR over low nibbles n of (the pixels whose low nibble is
// n) AND (the pixels whose high nibble is in n's set), each "the pixels
// whose nibble is m" being an AND of four neighbour words or their
// complements. The sets are constants, so the whole evaluation unfolds at
// compile time into a fixed sequence of word operations.
#include "finger/skeleton/ThinningWords.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "finger/skeleton/SkeletonPixels.h"

namespace nfe {

namespace {

static_assert(std::endian::native == std::endian::little, "pixel x of eight is byte x of a word");

// For each low nibble, the high nibbles with which the table, read half a
// turn round or not, deletes, as bits of a 16-bit set. Half a turn swaps
// the nibbles.
using NibbleSets = std::array<std::uint16_t, 16>;

constexpr NibbleSets HighNibblesByLow(bool halfTurn) {
  NibbleSets sets{};
  for (NUInt pattern = 0; pattern < 256; ++pattern) {
    if (!kThinningTable[halfTurn ? HalfTurn(pattern) : pattern]) continue;
    sets[pattern & 15] = static_cast<std::uint16_t>(sets[pattern & 15] | 1u << (pattern >> 4));
  }
  return sets;
}

constexpr NibbleSets kFirstSubPass = HighNibblesByLow(false);
constexpr NibbleSets kSecondSubPass = HighNibblesByLow(true);

// The table never deletes a pixel whose neighbours are all ridge, which
// lets a row skip the words where no ridge pixel has a background
// neighbour.
static_assert(!kThinningTable[255]);

// For each nibble m, the pixels whose four neighbours n0 .. n3 are ridge
// exactly where bit k of m is set.
using NibbleWords = std::array<RidgeWord, 16>;

// Inline, so that the words stay in registers and those the table never
// reads are never formed.
template <std::size_t... M>
[[gnu::always_inline]] inline NibbleWords NibbleWordsOf(RidgeWord n0, RidgeWord n1, RidgeWord n2, RidgeWord n3, std::index_sequence<M...>) {
  const RidgeWord first[4] = {~n0 & ~n1, n0 & ~n1, ~n0 & n1, n0 & n1};
  const RidgeWord second[4] = {~n2 & ~n3, n2 & ~n3, ~n2 & n3, n2 & n3};
  return {(first[M & 3] & second[M >> 2])...};
}

[[gnu::always_inline]] inline NibbleWords NibbleWordsOf(RidgeWord n0, RidgeWord n1, RidgeWord n2, RidgeWord n3) {
  return NibbleWordsOf(n0, n1, n2, n3, std::make_index_sequence<16>());
}

// The pixels whose high nibble is in Set.
template <std::uint16_t Set, std::size_t... M>
RidgeWord InSet(const NibbleWords& high, std::index_sequence<M...>) {
  return (RidgeWord{0} | ... | ((Set >> M & 1) != 0 ? high[M] : RidgeWord{0}));
}

template <NibbleSets Sets, std::size_t... M>
RidgeWord Deletable(const NibbleWords& low, const NibbleWords& high, std::index_sequence<M...>) {
  return (RidgeWord{0} | ... | (Sets[M] != 0 ? low[M] & InSet<Sets[M]>(high, std::make_index_sequence<16>())
                                             : RidgeWord{0}));
}

// Bits of word w that are columns 1 .. width - 2.
RidgeWord InnerColumns(NULong w, NULong width) {
  const NULong first = w * kWordPixels;
  const NULong end = width - 1;  // past the last inner column
  if (width < 3 || end <= first) return 0;
  RidgeWord columns = end - first < kWordPixels ? (RidgeWord{1} << (end - first)) - 1 : ~RidgeWord{0};
  if (first == 0) columns &= ~RidgeWord{1};
  return columns;
}

// The neighbours to the right (column x + 1) and left (x - 1) of the
// pixels of word w of a row of count words.
RidgeWord RightOf(const RidgeWord* row, NULong w, NULong count) {
  return row[w] >> 1 | (w + 1 < count ? row[w + 1] << 63 : 0);
}

RidgeWord LeftOf(const RidgeWord* row, NULong w) { return row[w] << 1 | (w > 0 ? row[w - 1] >> 63 : 0); }

template <NibbleSets Sets>
bool ThinRowWordsBy(const ThinningWords& rows, NULong width, RidgeWord* deleted) {
  const NULong count = WordsOf(width);
  bool any = false;
  for (NULong w = 0; w < count; ++w) {
    deleted[w] = 0;
    const RidgeWord ridge = rows.original[w] & InnerColumns(w, width);
    if (ridge == 0) continue;
    const RidgeWord a = rows.above[w], aR = RightOf(rows.above, w, count), r = RightOf(rows.original, w, count);
    const RidgeWord bR = RightOf(rows.below, w, count), b = rows.below[w], bL = LeftOf(rows.below, w);
    const RidgeWord l = LeftOf(rows.original, w), aL = LeftOf(rows.above, w);
    if ((ridge & ~(a & aR & r & bR & b & bL & l & aL)) == 0) continue;
    deleted[w] = ridge & Deletable<Sets>(NibbleWordsOf(a, aR, r, bR), NibbleWordsOf(b, bL, l, aL),
                                         std::make_index_sequence<16>());
    any = any || deleted[w] != 0;
  }
  return any;
}

// Eight pixels as eight bits, bit k set when byte k is 0: the high bit of
// each byte flags a zero byte (no carry crosses bytes), and the
// multiplication gathers the eight flags into the top byte.
NByte RidgeBitsOf(const NByte* pixels) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  std::uint64_t bytes;
  std::memcpy(&bytes, pixels, sizeof bytes);
  const std::uint64_t zero = ~(((bytes & kLow7) + kLow7) | bytes) & ~kLow7;
  return static_cast<NByte>((zero >> 7) * 0x0102040810204080ull >> 56);
}

}  // namespace

void PackRidgeRow(const NByte* row, NULong width, RidgeWord* words) {
  std::fill_n(words, WordsOf(width), RidgeWord{0});
  NULong x = 0;
  for (; x + 8 <= width; x += 8) words[x / kWordPixels] |= RidgeWord{RidgeBitsOf(row + x)} << (x % kWordPixels);
  for (; x < width; ++x) words[x / kWordPixels] |= RidgeWord{IsRidge(row[x])} << (x % kWordPixels);
}

bool ThinRowWords(const ThinningWords& rows, NULong width, int subPass, RidgeWord* deleted) {
  return subPass == 0 ? ThinRowWordsBy<kFirstSubPass>(rows, width, deleted)
                      : ThinRowWordsBy<kSecondSubPass>(rows, width, deleted);
}

}  // namespace nfe
