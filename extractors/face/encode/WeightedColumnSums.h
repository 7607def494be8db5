// The inner sums of the separable filter responses: for every image row r,
// sums[r] = factor[first] x column(first)[r] + ... + factor[last] x
// column(last)[r], added in that order, where column(x) is the run of
// height doubles at columns + x x height. The vector kernel keeps several
// rows in registers and adds in the same order as its scalar twin, so both
// give the same bits.
#pragma once

#include "NDefs.h"

namespace nle {

struct WeightedColumns {
  const double* factors;
  NInt first;
  NInt last;
  const double* columns;
  NUInt height;
};

void WeightedColumnSumsScalar(const WeightedColumns& in, double* sums);
void WeightedColumnSumsSse2(const WeightedColumns& in, double* sums);

// The kernel for this machine.
inline void WeightedColumnSums(const WeightedColumns& in, double* sums) {
#if defined(__SSE2__)
  WeightedColumnSumsSse2(in, sums);
#else
  WeightedColumnSumsScalar(in, sums);
#endif
}

}  // namespace nle
