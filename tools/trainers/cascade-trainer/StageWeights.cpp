#include "cascade-trainer/StageWeights.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace cascadetrain {

namespace {

// No stage drops out of the score: a stage whose weight came out negative
// or tiny keeps this share of the largest weight.
constexpr double kLeastStageWeight = 0.02;
// Ridge added to the covariance, relative to its mean variance, so that
// stages whose shares hardly vary do not make the system singular.
constexpr double kRidge = 1e-3;

using Matrix = std::vector<std::vector<double>>;

// Solves a x = b for a symmetric positive definite a (Gaussian elimination
// with partial pivoting; the systems have one row per stage).
std::vector<double> Solve(Matrix a, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r) {
      if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
    }
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    if (a[c][c] == 0) throw std::runtime_error("the stage shares are degenerate");
    for (std::size_t r = c + 1; r < n; ++r) {
      const double factor = a[r][c] / a[c][c];
      for (std::size_t k = c; k < n; ++k) a[r][k] -= factor * a[c][k];
      b[r] -= factor * b[c];
    }
  }
  std::vector<double> x(n);
  for (std::size_t c = n; c-- > 0;) {
    double value = b[c];
    for (std::size_t k = c + 1; k < n; ++k) value -= a[c][k] * x[k];
    x[c] = value / a[c][c];
  }
  return x;
}

// The mean of the free stages' shares and their covariance about it.
void Moments(const std::vector<StageShares>& windows, std::size_t firstFree,
             std::vector<double>& mean, Matrix& covariance) {
  const std::size_t n = mean.size();
  for (const StageShares& w : windows) {
    for (std::size_t i = 0; i < n; ++i) mean[i] += w[firstFree + i];
  }
  for (double& m : mean) m /= static_cast<double>(windows.size());
  for (const StageShares& w : windows) {
    for (std::size_t i = 0; i < n; ++i) {
      const double di = w[firstFree + i] - mean[i];
      for (std::size_t j = 0; j < n; ++j) covariance[i][j] += di * (w[firstFree + j] - mean[j]);
    }
  }
  for (auto& row : covariance) {
    for (double& v : row) v /= static_cast<double>(windows.size());
  }
}

}  // namespace

std::vector<double> FitStageWeights(const std::vector<StageShares>& faces,
                                    const std::vector<StageShares>& nonFaces,
                                    std::size_t firstFree) {
  if (faces.empty()) throw std::runtime_error("no face passes every stage");
  const std::size_t n = faces.front().size() - std::min(firstFree, faces.front().size());
  if (n == 0 || nonFaces.size() <= n) return {};
  std::vector<double> faceMean(n), nonFaceMean(n);
  Matrix faceCovariance(n, std::vector<double>(n)), nonFaceCovariance = faceCovariance;
  Moments(faces, firstFree, faceMean, faceCovariance);
  Moments(nonFaces, firstFree, nonFaceMean, nonFaceCovariance);
  Matrix pooled = faceCovariance;
  double trace = 0;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) pooled[i][j] = (pooled[i][j] + nonFaceCovariance[i][j]) / 2;
    trace += pooled[i][i];
  }
  for (std::size_t i = 0; i < n; ++i) pooled[i][i] += kRidge * trace / static_cast<double>(n);
  std::vector<double> difference(n);
  for (std::size_t i = 0; i < n; ++i) difference[i] = faceMean[i] - nonFaceMean[i];
  std::vector<double> weights = Solve(pooled, difference);
  const double largest = *std::max_element(weights.begin(), weights.end());
  if (!(largest > 0)) return {};
  for (double& w : weights) w = std::max(w, kLeastStageWeight * largest);
  return weights;
}

void ApplyStageWeights(TrainedCascade& cascade, std::size_t firstFree,
                       const std::vector<double>& weights) {
  const std::size_t count = cascade.stages.size();
  if (weights.size() != count - firstFree) throw std::runtime_error("one weight per free stage");
  NULong budget = 0;
  for (std::size_t s = firstFree; s < count; ++s) budget += cascade.stages[s].totalError;
  const double weightSum = std::accumulate(weights.begin(), weights.end(), 0.0);
  NULong assigned = 0;
  for (std::size_t s = firstFree; s < count; ++s) {
    TrainedStage& stage = cascade.stages[s];
    // The last stage takes what rounding left of the budget.
    const NULong largestSum =
        s + 1 < count
            ? static_cast<NULong>(std::llround(static_cast<double>(budget) *
                                               weights[s - firstFree] / weightSum))
            : budget - assigned;
    assigned += largestSum;
    const double factor = static_cast<double>(largestSum) / stage.totalError;
    NULong total = 0;
    for (TrainedWeak& weak : stage.weaks) {
      weak.leaf = static_cast<NUInt>(std::max(1LL, std::llround(weak.leaf * factor)));
      total += weak.leaf;
    }
    // Rounding remainders go to the largest leaf, as when the stage was made.
    auto largest = std::max_element(stage.weaks.begin(), stage.weaks.end(),
                                    [](const auto& a, const auto& b) { return a.leaf < b.leaf; });
    largest->leaf = static_cast<NUInt>(static_cast<NLong>(largest->leaf) +
                                       static_cast<NLong>(largestSum) - static_cast<NLong>(total));
    stage.totalError = static_cast<NUInt>(largestSum);
    stage.threshold = static_cast<NUInt>(std::llround(stage.threshold * factor));
  }
}

}  // namespace cascadetrain
