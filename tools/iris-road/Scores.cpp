/*
 * Sorts both score lists so that binary search can count the scores above a threshold. The equal
 * error rate tries every score as a threshold; the FNMR figures take theirs from the sorted
 * impostors.
 */
#include "Scores.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The share of sorted scores above the threshold.
double ShareAbove(const std::vector<double>& sorted, double threshold) {
  const auto above = sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), threshold);
  return static_cast<double>(above) / static_cast<double>(sorted.size());
}

// FNMR at the lowest threshold whose FMR does not exceed the target.
double FnmrAt(const std::vector<double>& genuine, const std::vector<double>& impostor,
              double fmr) {
  const auto allowed = static_cast<std::size_t>(std::floor(fmr * static_cast<double>(impostor.size())));
  // With 1000 impostors and a target of 0.01, 10 may be accepted: index 989 is the threshold and
  // 10 scores lie after it. With 50, none may, so the highest impostor score is the threshold.
  const double threshold = impostor[impostor.size() - 1 - std::min(allowed, impostor.size() - 1)];
  return 1 - ShareAbove(genuine, threshold);
}

}  // namespace

ErrorRates MeasureErrorRates(std::vector<double> genuine, std::vector<double> impostor) {
  // Without both sides the worst rates are reported; the code below would divide by zero.
  if (genuine.empty() || impostor.empty()) return {1, 1, 1};
  std::sort(genuine.begin(), genuine.end());
  std::sort(impostor.begin(), impostor.end());
  // Candidate thresholds: every score of either side.
  double eer = 1;
  double closest = 2;
  for (const std::vector<double>* side : {&genuine, &impostor}) {
    for (const double threshold : *side) {
      const double fmr = ShareAbove(impostor, threshold);
      const double fnmr = 1 - ShareAbove(genuine, threshold);
      if (std::fabs(fmr - fnmr) < closest) {
        closest = std::fabs(fmr - fnmr);
        eer = (fmr + fnmr) / 2;
      }
    }
  }
  return {eer, FnmrAt(genuine, impostor, 0.01), FnmrAt(genuine, impostor, 0.001)};
}
