// How alike the small templates of a stream's frames are: the share of equal
// bits of every pair of subrecords. The liveness check scores a live face by
// how much its frames differ and picks the frames most like the others.
#pragma once

#include <vector>

#include "NDefs.h"

namespace nle {

struct SimilarityMatrix {
  NInt count = 0;
  // count x count, row by row, symmetric with a zero diagonal.
  std::vector<double> values;
  // Per frame, the sum of its row.
  std::vector<double> rowSums;
  // The mean over the count (count - 1) / 2 pairs; 0 without a pair.
  double mean = 0.0;

  double At(NInt k, NInt l) const { return values[static_cast<std::size_t>(k) * count + l]; }
};

// The matrix of count subrecords of size bytes each: entry (k, l) is the
// number of equal bits of subrecords k and l divided by 8 size.
SimilarityMatrix MeasureSimilarity(const NByte* const* subrecords, NInt count, NInt size);

}  // namespace nle
