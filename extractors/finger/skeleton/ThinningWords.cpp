// The table is evaluated as a boolean function of the neighbours' words,
// 64 pixels at once: a few dozen word operations, which the compiler
// checks against the table for every pattern.
#include "finger/skeleton/ThinningWords.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "finger/skeleton/DeletablePixels.h"
#include "finger/skeleton/SkeletonPixels.h"

namespace nfe {

namespace {

static_assert(std::endian::native == std::endian::little, "pixel x of eight is byte x of a word");

// The table never deletes a pixel whose neighbours are all ridge, which
// lets a row skip the words where no ridge pixel has a background
// neighbour.
static_assert(!kThinningTable[255]);

// The neighbours to the right (column x + 1) and left (x - 1) of the
// pixels of word w of a row of count words.
RidgeWord RightOf(const RidgeWord* row, NULong w, NULong count) {
  return row[w] >> 1 | (w + 1 < count ? row[w + 1] << 63 : 0);
}

RidgeWord LeftOf(const RidgeWord* row, NULong w) { return row[w] << 1 | (w > 0 ? row[w - 1] >> 63 : 0); }

template <int SubPass>
bool ThinRowWordsIn(const ThinningWords& rows, NULong width, RidgeWord* deleted) {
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
    deleted[w] = ridge & DeletableIn<SubPass>(a, aR, r, bR, b, bL, l, aL);
    any = any || deleted[w] != 0;
  }
  return any;
}

// Bits with at least two of four set.
constexpr RidgeWord TwoOfFour(RidgeWord p, RidgeWord q, RidgeWord r, RidgeWord s) {
  return ((p | q) & (r | s)) | (p & q) | (r & s);
}

// The carry of three one-bit inputs: set where at least two are.
constexpr RidgeWord Carry(RidgeWord p, RidgeWord q, RidgeWord r) { return (p & q) | (r & (p ^ q)); }

// Bits with more than three of the eight neighbours set: the eight in three
// groups and their sums, each of whose carries weighs two; more than three
// means at least two carries, counting that of the three groups' parities.
constexpr RidgeWord MoreThanThree(RidgeWord a, RidgeWord aR, RidgeWord r, RidgeWord bR, RidgeWord b, RidgeWord bL,
                                  RidgeWord l, RidgeWord aL) {
  const RidgeWord first = a ^ aR ^ r, second = bR ^ b ^ bL, third = l ^ aL;
  return TwoOfFour(Carry(a, aR, r), Carry(bR, b, bL), l & aL, Carry(first, second, third));
}

// The count against the table of counts, pattern by pattern.
constexpr bool MoreThanThreeCounts() {
  for (NUInt pattern = 0; pattern < 256; ++pattern) {
    RidgeWord n[8];
    for (NUInt k = 0; k < 8; ++k) n[k] = (pattern >> k & 1) != 0 ? ~RidgeWord{0} : 0;
    const bool counted = MoreThanThree(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]) != 0;
    if (counted != (std::popcount(pattern) > 3)) return false;
  }
  return true;
}

static_assert(MoreThanThreeCounts());

// The low seven bits of every byte of a word.
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;

// Eight pixels as eight bits, bit k set when byte k is 0: the high bit of
// each byte flags a zero byte (no carry crosses bytes), and the
// multiplication gathers the eight flags into the top byte.
NByte RidgeBitsOf(const NByte* pixels) {
  std::uint64_t bytes;
  std::memcpy(&bytes, pixels, sizeof bytes);
  const std::uint64_t zero = ~(((bytes & kLow7) + kLow7) | bytes) & ~kLow7;
  return static_cast<NByte>((zero >> 7) * 0x0102040810204080ull >> 56);
}

// Eight bits as eight bytes, byte k 0xFF when bit k is set: each byte of
// eight copies keeps its own bit, whose value (at most 0x80) added to 0x7F
// sets the byte's high bit without a carry out of the byte.
std::uint64_t ByteMaskOf(NByte bits) {
  const std::uint64_t own = (bits * 0x0101010101010101ull) & 0x8040201008040201ull;
  const std::uint64_t high = ((own + kLow7) | own) & ~kLow7;
  return (high >> 7) * 0xFF;
}

}  // namespace

RidgeWord InnerColumns(NULong w, NULong width) {
  const NULong first = w * kWordPixels;
  const NULong end = width - 1;  // past the last inner column
  if (width < 3 || end <= first) return 0;
  RidgeWord columns = end - first < kWordPixels ? (RidgeWord{1} << (end - first)) - 1 : ~RidgeWord{0};
  if (first == 0) columns &= ~RidgeWord{1};
  return columns;
}

void PackRidgeRow(const NByte* row, NULong width, RidgeWord* words) {
  std::fill_n(words, WordsOf(width), RidgeWord{0});
  NULong x = 0;
  for (; x + 8 <= width; x += 8) words[x / kWordPixels] |= RidgeWord{RidgeBitsOf(row + x)} << (x % kWordPixels);
  for (; x < width; ++x) words[x / kWordPixels] |= RidgeWord{IsRidge(row[x])} << (x % kWordPixels);
}

void EraseRidgePixels(const RidgeWord* erased, NULong width, NByte* row) {
  // Background is all ones: or-ing a byte mask writes it.
  static_assert(kBackgroundPixel == 0xFF);
  for (NULong w = 0; w < WordsOf(width); ++w) {
    if (erased[w] == 0) continue;
    for (NULong x = w * kWordPixels; x < std::min(width, (w + 1) * kWordPixels); x += 8) {
      const auto bits = static_cast<NByte>(erased[w] >> (x % kWordPixels));
      if (x + 8 <= width) {
        std::uint64_t bytes;
        std::memcpy(&bytes, row + x, sizeof bytes);
        bytes |= ByteMaskOf(bits);
        std::memcpy(row + x, &bytes, sizeof bytes);
      } else {
        for (NULong k = 0; x + k < width; ++k) {
          if ((bits >> k & 1) != 0) row[x + k] = kBackgroundPixel;
        }
      }
    }
  }
}

void CornerPixelWords(const ThinningWords& rows, NULong width, RidgeWord* corners) {
  const NULong count = WordsOf(width);
  for (NULong w = 0; w < count; ++w) {
    corners[w] = rows.original[w] & InnerColumns(w, width);
    if (corners[w] == 0) continue;
    const RidgeWord a = rows.above[w], aR = RightOf(rows.above, w, count), r = RightOf(rows.original, w, count);
    const RidgeWord bR = RightOf(rows.below, w, count), b = rows.below[w], bL = LeftOf(rows.below, w);
    const RidgeWord l = LeftOf(rows.original, w), aL = LeftOf(rows.above, w);
    const RidgeWord corner = (aL & ~l & ~a) | (aR & ~a & ~r) | (bR & ~r & ~b) | (bL & ~b & ~l);
    corners[w] &= corner & MoreThanThree(a, aR, r, bR, b, bL, l, aL);
  }
}

bool ThinRowWordsScalar(const ThinningWords& rows, NULong width, int subPass, RidgeWord* deleted) {
  return subPass == 0 ? ThinRowWordsIn<0>(rows, width, deleted) : ThinRowWordsIn<1>(rows, width, deleted);
}

}  // namespace nfe
