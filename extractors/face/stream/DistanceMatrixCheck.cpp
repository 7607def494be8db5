#include "face/stream/DistanceMatrixCheck.h"

#include <algorithm>
#include <array>

namespace nle {

namespace {

constexpr std::array<double, 9> kWindowWeights = {0.75,  0.31,  0.084, 0.501, 1.0,
                                                  0.501, 0.084, 0.31,  0.75};

// The mean over the windows of nine consecutive similarities s(j, j + 1) of
// the weighted window sum divided by 9.
double ConsecutiveWindowMean(const SimilarityMatrix& matrix) {
  const NInt windows = matrix.count - 9;
  if (windows < 1) return 0.0;
  double total = 0.0;
  for (NInt w = 0; w < windows; ++w) {
    double weighted = 0.0;
    for (NInt i = 0; i < 9; ++i) weighted += kWindowWeights[i] * matrix.At(w + i, w + i + 1);
    total += weighted / 9.0;
  }
  return total / windows;
}

}  // namespace

bool NleDistanceMatrixTest(const SimilarityMatrix& matrix) {
  std::vector<double> sorted = matrix.values;
  std::sort(sorted.begin(), sorted.end());
  const auto firstNonZero = std::upper_bound(sorted.begin(), sorted.end(), 0.0);
  // A matrix of zeros has no smallest non-zero value: the first test fails.
  const bool smallestApart = firstNonZero != sorted.end() && *firstNonZero >= 0.5;
  const auto tenEnd = sorted.end() - firstNonZero > 10 ? firstNonZero + 10 : sorted.end();
  double tenSum = 0.0;
  for (auto it = firstNonZero; it != tenEnd; ++it) tenSum += *it;
  const bool closestApart = tenSum / 10.0 >= 0.506;
  const bool smoothDrift = ConsecutiveWindowMean(matrix) >= 0.295;
  return int{smallestApart} + int{closestApart} + int{smoothDrift} >= 2;
}

}  // namespace nle
