/*
 * Compares each pair of frames once, mirrors the result across the diagonal, and derives the row
 * sums and the mean from those shares.
 */
#include "face/stream/SimilarityMatrix.h"

#include "face/templates/BitCountTables.h"

namespace nle {

SimilarityMatrix MeasureSimilarity(const NByte* const* subrecords, NInt count, NInt size) {
  SimilarityMatrix matrix;
  const auto n = static_cast<std::size_t>(count);
  matrix.count = count;
  matrix.values.assign(n * n, 0.0);
  matrix.rowSums.assign(n, 0.0);
  const double bits = 8.0 * size;
  double pairSum = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t l = k + 1; l < n; ++l) {
      const double s = EqualBits(subrecords[k], subrecords[l], size) / bits;
      matrix.values[k * n + l] = s;
      matrix.values[l * n + k] = s;
      pairSum += s;
    }
  }
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t l = 0; l < n; ++l) matrix.rowSums[k] += matrix.values[k * n + l];
  }
  // Three frames give 3 pairs. With one frame or none there is no pair, and the test keeps the
  // division from running on zero.
  const double pairs = 0.5 * static_cast<double>(n) * (static_cast<double>(n) - 1.0);
  matrix.mean = pairs > 0.0 ? pairSum / pairs : 0.0;
  return matrix;
}

}  // namespace nle
