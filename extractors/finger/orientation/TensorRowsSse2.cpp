// Eight gradients at a time in 16-bit lanes (|gx|, |gy| <= 1530), their
// products widened to 32 bits from the low and high halves that
// _mm_mullo_epi16 and _mm_mulhi_epi16 give. The means of whole windows two
// at a time from 64-bit sums in double precision: a sum below 2^51 converts exactly (added
// to 1.5 x 2^52 as bits), and the truncated quotient of two integers below
// 2^53 is exact, since a quotient that is not whole lies at least one
// divisor's reciprocal from the next whole number, beyond its rounding.
// Columns past the last whole group, and the windows the row's ends cut,
// take the scalar formulas.
#include "finger/orientation/TensorRows.h"
#include "finger/rows/LanesSse2.h"

namespace nfe {

namespace {

// Eight bytes from at, in 16-bit lanes.
__m128i Eight(const NByte* at) {
  return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), _mm_setzero_si128());
}

// Eight 32-bit values: lanes 0 .. 3 and 4 .. 7.
struct Eights {
  __m128i low;
  __m128i high;
};

Eights Multiply(__m128i a, __m128i b) {
  const __m128i lowHalves = _mm_mullo_epi16(a, b), highHalves = _mm_mulhi_epi16(a, b);
  return {_mm_unpacklo_epi16(lowHalves, highHalves), _mm_unpackhi_epi16(lowHalves, highHalves)};
}

Eights Subtract(const Eights& a, const Eights& b) {
  return {_mm_sub_epi32(a.low, b.low), _mm_sub_epi32(a.high, b.high)};
}

// The tensor terms of the gradients at columns x .. x + 7.
struct Terms {
  Eights xx;
  Eights yy;
  Eights xy;
};

[[gnu::always_inline]] inline Terms TermsAt(const GradientRows& rows, NULong x) {
  const __m128i aboveLeft = Eight(rows.above + x - 1), above = Eight(rows.above + x),
                aboveRight = Eight(rows.above + x + 1);
  const __m128i left = Eight(rows.row + x - 1), right = Eight(rows.row + x + 1);
  const __m128i belowLeft = Eight(rows.below + x - 1), below = Eight(rows.below + x),
                belowRight = Eight(rows.below + x + 1);
  const __m128i gx = _mm_sub_epi16(
      _mm_add_epi16(_mm_slli_epi16(_mm_sub_epi16(right, left), 2), _mm_add_epi16(aboveRight, belowRight)),
      _mm_add_epi16(aboveLeft, belowLeft));
  const __m128i gy = _mm_sub_epi16(
      _mm_add_epi16(_mm_slli_epi16(_mm_sub_epi16(below, above), 2), _mm_add_epi16(belowLeft, belowRight)),
      _mm_add_epi16(aboveLeft, aboveRight));
  return {Multiply(gx, gx), Multiply(gy, gy), Multiply(gx, gy)};
}

// The terms entering less those leaving.
Terms Change(const GradientRows* entering, const GradientRows* leaving, NULong x) {
  const __m128i zero = _mm_setzero_si128();
  Terms change = entering != nullptr ? TermsAt(*entering, x) : Terms{{zero, zero}, {zero, zero}, {zero, zero}};
  if (leaving != nullptr) {
    const Terms out = TermsAt(*leaving, x);
    change = {Subtract(change.xx, out.xx), Subtract(change.yy, out.yy), Subtract(change.xy, out.xy)};
  }
  return change;
}

void Add(NInt* sums, const Eights& change) {
  StoreLanes(sums, _mm_add_epi32(LoadLanes(sums), change.low));
  StoreLanes(sums + 4, _mm_add_epi32(LoadLanes(sums + 4), change.high));
}

// The whole windows of the row: those around radius .. width - radius - 1.
NULong WholeWindowsEnd(NULong width, NULong radius) { return width > 2 * radius ? width - radius : 0; }

// Two 64-bit integers below 2^51 in magnitude as doubles.
__m128d ToDoubles(__m128i values) {
  const __m128i magic = _mm_set1_epi64x(0x4338000000000000);
  return _mm_sub_pd(_mm_castsi128_pd(_mm_add_epi64(values, magic)), _mm_castsi128_pd(magic));
}

}  // namespace

void ExchangeGradientRowsSse2(const GradientRows* entering, const GradientRows* leaving, NULong width,
                              const TensorColumns& sums) {
  // Columns x .. x + 7 read bytes x - 1 .. x + 8, all inside while
  // x + 8 <= width - 1.
  NULong x = 1;
  for (; x + 9 <= width; x += 8) {
    const Terms change = Change(entering, leaving, x);
    Add(sums.xx + x, change.xx);
    Add(sums.yy + x, change.yy);
    Add(sums.xy + x, change.xy);
  }
  for (; x + 1 < width; ++x) ExchangeGradientTerms(entering, leaving, x, sums);
}

void WideTensorMeansSse2(const NInt* columns, NULong width, NULong radius, NLong* prefix, NInt* means) {
  prefix[0] = 0;
  __m128i carry = _mm_setzero_si128();
  NULong x = 0;
  for (; x + 2 <= width; x += 2) {
    __m128i sums = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(columns + x));
    sums = _mm_unpacklo_epi32(sums, _mm_srai_epi32(sums, 31));
    sums = _mm_add_epi64(sums, _mm_slli_si128(sums, 8));
    sums = _mm_add_epi64(sums, carry);
    StoreLanes(prefix + x + 1, sums);
    carry = _mm_unpackhi_epi64(sums, sums);
  }
  for (; x < width; ++x) prefix[x + 1] = prefix[x] + columns[x];

  const NULong area = (2 * radius + 1) * (2 * radius + 1);
  const __m128i half = _mm_set1_epi64x(static_cast<long long>(area / 2));
  const __m128d divisor = _mm_set1_pd(static_cast<double>(area));
  const NULong wholeEnd = WholeWindowsEnd(width, radius);
  x = 0;
  for (; x < radius && x < width; ++x) means[x] = WideTensorMeanAt(prefix, x, width, radius);
  for (; x + 2 <= wholeEnd; x += 2) {
    const __m128i sums = _mm_sub_epi64(LoadLanes(prefix + x + radius + 1), LoadLanes(prefix + x - radius));
    const __m128i quotients = _mm_cvttpd_epi32(_mm_div_pd(ToDoubles(_mm_add_epi64(sums, half)), divisor));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(means + x), quotients);
  }
  for (; x < width; ++x) means[x] = WideTensorMeanAt(prefix, x, width, radius);
}

}  // namespace nfe
