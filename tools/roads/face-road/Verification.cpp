#include "Verification.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace faceroad {

namespace {

// Scores above threshold, counted in a list sorted in descending order.
double ShareAbove(const std::vector<double>& descending, double threshold) {
  const auto end =
      std::lower_bound(descending.begin(), descending.end(), threshold, std::greater<double>());
  return static_cast<double>(end - descending.begin()) / static_cast<double>(descending.size());
}

// Both lists sorted in descending order.
double FalseRejectAt(const std::vector<double>& genuine, const std::vector<double>& impostor,
                     double falseAccept) {
  // At most k impostors may lie above the threshold: it is the (k + 1)-th
  // largest impostor score.
  const auto k = static_cast<std::size_t>(std::floor(falseAccept * impostor.size()));
  if (k >= impostor.size()) return 0;
  return 1 - ShareAbove(genuine, impostor[k]);
}

}  // namespace

Verification Verify(std::vector<double> genuine, std::vector<double> impostor) {
  if (genuine.empty() || impostor.empty()) {
    throw std::invalid_argument("verification needs genuine and impostor scores");
  }
  std::sort(genuine.begin(), genuine.end(), std::greater<double>());
  std::sort(impostor.begin(), impostor.end(), std::greater<double>());
  Verification result;
  result.falseRejectAtFalseAccept1 = FalseRejectAt(genuine, impostor, 0.01);
  result.falseRejectAtFalseAccept01 = FalseRejectAt(genuine, impostor, 0.001);
  std::vector<double> thresholds = genuine;
  thresholds.insert(thresholds.end(), impostor.begin(), impostor.end());
  std::sort(thresholds.begin(), thresholds.end());
  thresholds.erase(std::unique(thresholds.begin(), thresholds.end()), thresholds.end());
  // Below every score all is accepted.
  thresholds.insert(thresholds.begin(), -INFINITY);
  double closest = INFINITY;
  for (const double threshold : thresholds) {
    const RocPoint point{ShareAbove(impostor, threshold), 1 - ShareAbove(genuine, threshold)};
    result.roc.push_back(point);
    const double gap = std::abs(point.falseAccept - point.falseReject);
    if (gap < closest) {
      closest = gap;
      result.equalError = (point.falseAccept + point.falseReject) / 2;
    }
  }
  return result;
}

}  // namespace faceroad
