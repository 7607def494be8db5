/*
 * Plain loops that define the values the SSE2 kernels must reproduce; the two exchange kernels
 * also finish the columns left over from those kernels' blocks of sixteen.
 */
#include "finger/rows/WindowRows.h"

namespace nfe {

void ExchangeRowsScalar(const NByte* entering, const NByte* leaving, NUInt* sums, NULong width) {
  if (entering != nullptr) {
    for (NULong x = 0; x < width; ++x) sums[x] += entering[x];
  }
  if (leaving != nullptr) {
    // Unsigned wraparound is harmless here: a sum is right again once every row taken out has also
    // been put in.
    for (NULong x = 0; x < width; ++x) sums[x] -= leaving[x];
  }
}

void ExchangeCountsAboveScalar(const NByte* entering, const NByte* leaving, NByte threshold, NUInt* counts,
                               NULong width) {
  if (entering != nullptr) {
    for (NULong x = 0; x < width; ++x) counts[x] += entering[x] > threshold ? 1 : 0;
  }
  if (leaving != nullptr) {
    for (NULong x = 0; x < width; ++x) counts[x] -= leaving[x] > threshold ? 1 : 0;
  }
}

// Writes width + 1 entries: columns 3, 5, 2 give 0, 3, 8, 10.
void PrefixSumsScalar(const NUInt* columns, NULong width, NUInt* prefix) {
  prefix[0] = 0;
  for (NULong x = 0; x < width; ++x) prefix[x + 1] = prefix[x] + columns[x];
}

void SumsAlongRowScalar(const NUInt* prefix, NULong width, NULong radius, NUInt* windows) {
  for (NULong x = 0; x < width; ++x) windows[x] = WindowSumAt(prefix, x, width, radius);
}

// With those prefixes, radius 1 and one row, the window at x = 0 has sum 8 over two columns, mean
// 4.
void MeansAlongRowScalar(const NUInt* prefix, NULong width, NULong radius, NULong rowCount, NByte* means) {
  for (NULong x = 0; x < width; ++x) means[x] = WindowMeanAt(prefix, x, width, radius, rowCount);
}

}  // namespace nfe
