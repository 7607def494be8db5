#include "roadfigures/ErrorRates.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace roadfigures {

namespace {

constexpr double kBelowEveryScore = -std::numeric_limits<double>::infinity();

// The share of sorted scores above the threshold.
double ShareAbove(const std::vector<double>& sorted, double threshold) {
  const auto above = sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), threshold);
  return static_cast<double>(above) / static_cast<double>(sorted.size());
}

RatePoint PointAt(const std::vector<double>& genuine, const std::vector<double>& impostor,
                  double threshold) {
  return {ShareAbove(impostor, threshold), 1 - ShareAbove(genuine, threshold)};
}

}  // namespace

double ThresholdAt(const std::vector<double>& sortedImpostor, double fmr) {
  // At most `allowed` impostors may lie above the threshold.
  const auto allowed =
      static_cast<std::size_t>(std::floor(fmr * static_cast<double>(sortedImpostor.size())));
  if (allowed >= sortedImpostor.size()) return kBelowEveryScore;
  return sortedImpostor[sortedImpostor.size() - 1 - allowed];
}

ErrorRates MeasureErrorRates(std::vector<double> genuine, std::vector<double> impostor) {
  if (genuine.empty() || impostor.empty()) return {1, 1, 1};
  std::sort(genuine.begin(), genuine.end());
  std::sort(impostor.begin(), impostor.end());
  double eer = 1;
  double closest = 2;
  for (const RatePoint& point : ErrorCurve(genuine, impostor)) {
    if (std::fabs(point.fmr - point.fnmr) < closest) {
      closest = std::fabs(point.fmr - point.fnmr);
      eer = (point.fmr + point.fnmr) / 2;
    }
  }
  const auto fnmrAt = [&](double fmr) {
    return PointAt(genuine, impostor, ThresholdAt(impostor, fmr)).fnmr;
  };
  return {eer, fnmrAt(0.01), fnmrAt(0.001)};
}

std::vector<RatePoint> ErrorCurve(const std::vector<double>& sortedGenuine,
                                  const std::vector<double>& sortedImpostor) {
  if (sortedGenuine.empty() || sortedImpostor.empty()) return {};
  // Candidate thresholds: below every score, then every distinct score of
  // either side.
  std::vector<double> thresholds{kBelowEveryScore};
  thresholds.reserve(1 + sortedGenuine.size() + sortedImpostor.size());
  std::merge(sortedGenuine.begin(), sortedGenuine.end(), sortedImpostor.begin(),
             sortedImpostor.end(), std::back_inserter(thresholds));
  thresholds.erase(std::unique(thresholds.begin(), thresholds.end()), thresholds.end());
  std::vector<RatePoint> curve;
  curve.reserve(thresholds.size());
  for (const double threshold : thresholds) {
    curve.push_back(PointAt(sortedGenuine, sortedImpostor, threshold));
  }
  return curve;
}

}  // namespace roadfigures
