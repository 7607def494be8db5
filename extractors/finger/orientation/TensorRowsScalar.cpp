/*
 * Plain loops over the per-column formulas of the header, which the SSE2 kernels also use at row
 * ends.
 */
#include "finger/orientation/TensorRows.h"

namespace nfe {

void ExchangeGradientRowsScalar(const GradientRows* entering, const GradientRows* leaving, NULong width,
                                const TensorColumns& sums) {
  for (NULong x = 1; x + 1 < width; ++x) ExchangeGradientTerms(entering, leaving, x, sums);
}

void WideTensorMeansScalar(const NInt* columns, NULong width, NULong radius, NLong* prefix, NInt* means) {
  prefix[0] = 0;
  // Columns 4, 1, 5 give 0, 4, 5, 10; windows look ahead, so this finishes first.
  for (NULong x = 0; x < width; ++x) prefix[x + 1] = prefix[x] + columns[x];
  for (NULong x = 0; x < width; ++x) means[x] = WideTensorMeanAt(prefix, x, width, radius);
}

}  // namespace nfe
