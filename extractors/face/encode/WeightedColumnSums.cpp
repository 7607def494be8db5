/*
 * Adds up columns of doubles, each scaled by its own factor, into one sum per row. The scalar
 * kernel hands the full height to SumRows, while the SSE2 kernel takes blocks of eight rows and
 * leaves the remainder to SumRows. Both start from the product of column first instead of zero, so
 * that column is read even when last is smaller.
 */
#include "face/encode/WeightedColumnSums.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nle {

namespace {

// The index is widened before the multiplication, so a large image does not wrap the product at 32
// bits.
const double* Column(const WeightedColumns& in, NInt x) {
  return in.columns + static_cast<std::size_t>(x) * in.height;
}

// Rows begin .. end - 1, one at a time.
void SumRows(const WeightedColumns& in, NUInt begin, NUInt end, double* sums) {
  for (NUInt r = begin; r < end; ++r) {
    double sum = in.factors[in.first] * Column(in, in.first)[r];
    for (NInt x = in.first + 1; x <= in.last; ++x) sum += in.factors[x] * Column(in, x)[r];
    sums[r] = sum;
  }
}

}  // namespace

void WeightedColumnSumsScalar(const WeightedColumns& in, double* sums) {
  SumRows(in, 0, in.height, sums);
}

#if defined(__SSE2__)
// Eight rows per step in four registers, which keeps four independent chains
// of additions in flight; the rows left over go one at a time.
void WeightedColumnSumsSse2(const WeightedColumns& in, double* sums) {
  constexpr NUInt kRows = 8;
  // A height of 29 gives 24, leaving rows 24 to 28 for SumRows; a height under 8 gives 0.
  const NUInt blocked = in.height - in.height % kRows;
  for (NUInt r = 0; r < blocked; r += kRows) {
    const double* first = Column(in, in.first) + r;
    const __m128d firstFactor = _mm_set1_pd(in.factors[in.first]);
    // Unaligned loads, as an odd height puts every other column off a 16-byte boundary.
    __m128d s0 = _mm_mul_pd(firstFactor, _mm_loadu_pd(first));
    __m128d s1 = _mm_mul_pd(firstFactor, _mm_loadu_pd(first + 2));
    __m128d s2 = _mm_mul_pd(firstFactor, _mm_loadu_pd(first + 4));
    __m128d s3 = _mm_mul_pd(firstFactor, _mm_loadu_pd(first + 6));
    for (NInt x = in.first + 1; x <= in.last; ++x) {
      const double* column = Column(in, x) + r;
      const __m128d factor = _mm_set1_pd(in.factors[x]);
      s0 = _mm_add_pd(s0, _mm_mul_pd(factor, _mm_loadu_pd(column)));
      s1 = _mm_add_pd(s1, _mm_mul_pd(factor, _mm_loadu_pd(column + 2)));
      s2 = _mm_add_pd(s2, _mm_mul_pd(factor, _mm_loadu_pd(column + 4)));
      s3 = _mm_add_pd(s3, _mm_mul_pd(factor, _mm_loadu_pd(column + 6)));
    }
    _mm_storeu_pd(sums + r, s0);
    _mm_storeu_pd(sums + r + 2, s1);
    _mm_storeu_pd(sums + r + 4, s2);
    _mm_storeu_pd(sums + r + 6, s3);
  }
  SumRows(in, blocked, in.height, sums);
}
#endif

}  // namespace nle
