// Sixteen columns at a time for the rows that enter and leave (their
// difference taken in 16-bit lanes, or for counts above a threshold in
// 8-bit lanes, then widened with its sign); prefix sums
// eight lanes at a time (each vector adds itself shifted by one and by two
// lanes, then the running total of the vectors before it); window sums as
// differences of two unaligned loads; and the means of the windows of full
// width with ExactDivider's multiplication, exact for sums below 2^31. The
// windows that the row's ends cut take the scalar formula.
#include "finger/arithmetic/ExactDividerSse2.h"
#include "finger/rows/LanesSse2.h"
#include "finger/rows/WindowRows.h"

namespace nfe {

namespace {

// Adds eight signed 16-bit lanes to the 32-bit sums at sums[0 .. 7].
void AddWidened(__m128i changes, NUInt* sums) {
  const __m128i sign = _mm_srai_epi16(changes, 15);
  StoreLanes(sums, _mm_add_epi32(LoadLanes(sums), _mm_unpacklo_epi16(changes, sign)));
  StoreLanes(sums + 4, _mm_add_epi32(LoadLanes(sums + 4), _mm_unpackhi_epi16(changes, sign)));
}

// The bytes of a row at x .. x + 15 in two vectors of 16-bit lanes; zeros
// for a row that is absent.
struct WideBytes {
  __m128i low;
  __m128i high;

  WideBytes(const NByte* row, NULong x) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = row != nullptr ? LoadLanes(row + x) : zero;
    low = _mm_unpacklo_epi8(bytes, zero);
    high = _mm_unpackhi_epi8(bytes, zero);
  }
};

// Sixteen 32-bit lanes holding bytes, packed into one vector.
__m128i PackBytes(__m128i a, __m128i b, __m128i c, __m128i d) {
  return _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
}

// The whole windows of the row: those around radius .. width - radius - 1.
NULong WholeWindowsEnd(NULong width, NULong radius) { return width > 2 * radius ? width - radius : 0; }

// The sums of the four whole windows around x .. x + 3.
__m128i FourWindowSums(const NUInt* prefix, NULong x, NULong radius) {
  return _mm_sub_epi32(LoadLanes(prefix + x + radius + 1), LoadLanes(prefix + x - radius));
}

}  // namespace

void ExchangeRowsSse2(const NByte* entering, const NByte* leaving, NUInt* sums, NULong width) {
  NULong x = 0;
  for (; x + 16 <= width; x += 16) {
    const WideBytes in(entering, x), out(leaving, x);
    AddWidened(_mm_sub_epi16(in.low, out.low), sums + x);
    AddWidened(_mm_sub_epi16(in.high, out.high), sums + x + 8);
  }
  ExchangeRowsScalar(entering != nullptr ? entering + x : nullptr, leaving != nullptr ? leaving + x : nullptr,
                     sums + x, width - x);
}

void ExchangeCountsAboveSse2(const NByte* entering, const NByte* leaving, NByte threshold, NUInt* counts,
                             NULong width) {
  // Unsigned bytes compared as signed ones with their top bits flipped.
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i limit = _mm_xor_si128(_mm_set1_epi8(static_cast<char>(threshold)), flip);
  // -1 in each byte above the threshold, 0 elsewhere and for an absent row.
  const auto above = [&](const NByte* row, NULong x) {
    return row != nullptr ? _mm_cmpgt_epi8(_mm_xor_si128(LoadLanes(row + x), flip), limit) : _mm_setzero_si128();
  };
  NULong x = 0;
  for (; x + 16 <= width; x += 16) {
    // -1, 0 or 1 per column, widened with its sign.
    const __m128i changes = _mm_sub_epi8(above(leaving, x), above(entering, x));
    const __m128i sign = _mm_cmpgt_epi8(_mm_setzero_si128(), changes);
    AddWidened(_mm_unpacklo_epi8(changes, sign), counts + x);
    AddWidened(_mm_unpackhi_epi8(changes, sign), counts + x + 8);
  }
  ExchangeCountsAboveScalar(entering != nullptr ? entering + x : nullptr, leaving != nullptr ? leaving + x : nullptr,
                            threshold, counts + x, width - x);
}

void PrefixSumsSse2(const NUInt* columns, NULong width, NUInt* prefix) {
  // Each vector's own prefix sums; the running total is added to two
  // vectors at once, which halves the chain of additions from one group of
  // columns to the next.
  const auto own = [](__m128i sums) {
    sums = _mm_add_epi32(sums, _mm_slli_si128(sums, 4));
    return _mm_add_epi32(sums, _mm_slli_si128(sums, 8));
  };
  const auto last = [](__m128i sums) { return _mm_shuffle_epi32(sums, _MM_SHUFFLE(3, 3, 3, 3)); };
  prefix[0] = 0;
  __m128i carry = _mm_setzero_si128();
  NULong x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m128i first = own(LoadLanes(columns + x));
    const __m128i second = _mm_add_epi32(own(LoadLanes(columns + x + 4)), last(first));
    StoreLanes(prefix + x + 1, _mm_add_epi32(first, carry));
    const __m128i total = _mm_add_epi32(second, carry);
    StoreLanes(prefix + x + 5, total);
    carry = last(total);
  }
  for (; x < width; ++x) prefix[x + 1] = prefix[x] + columns[x];
}

void SumsAlongRowSse2(const NUInt* prefix, NULong width, NULong radius, NUInt* windows) {
  const NULong wholeEnd = WholeWindowsEnd(width, radius);
  NULong x = 0;
  for (; x < radius && x < width; ++x) windows[x] = WindowSumAt(prefix, x, width, radius);
  for (; x + 4 <= wholeEnd; x += 4) StoreLanes(windows + x, FourWindowSums(prefix, x, radius));
  for (; x < width; ++x) windows[x] = WindowSumAt(prefix, x, width, radius);
}

void MeansAlongRowSse2(const NUInt* prefix, NULong width, NULong radius, NULong rowCount, NByte* means) {
  const NULong wholeArea = rowCount * (2 * radius + 1);
  const NULong wholeEnd = WholeWindowsEnd(width, radius);
  NULong x = 0;
  for (; x < radius && x < width; ++x) means[x] = WindowMeanAt(prefix, x, width, radius, rowCount);
  // Sums of bytes are at most 255 times the area.
  if (255 * wholeArea < (NULong{1} << 31)) {
    const ExactDividerSse2 divider(ExactDivider(static_cast<NUInt>(wholeArea)));
    const auto mean = [&](NULong at) { return divider.Divide(FourWindowSums(prefix, at, radius)); };
    for (; x + 16 <= wholeEnd; x += 16) {
      StoreLanes(means + x, PackBytes(mean(x), mean(x + 4), mean(x + 8), mean(x + 12)));
    }
  }
  for (; x < width; ++x) means[x] = WindowMeanAt(prefix, x, width, radius, rowCount);
}

}  // namespace nfe
