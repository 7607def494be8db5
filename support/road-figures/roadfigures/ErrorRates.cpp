#include "roadfigures/ErrorRates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace roadfigures {

namespace {

constexpr double kBelowEveryScore = -std::numeric_limits<double>::infinity();

// An operating point as counts of comparisons, so that rates of the two
// sides compare exactly: 1 - 2/3 is not 1/3 in floating point.
struct Errors {
  std::uint64_t falseMatches;
  std::uint64_t falseNonMatches;
};

// The comparisons of each side, scored or not.
struct Totals {
  std::uint64_t genuine;
  std::uint64_t impostor;
};

std::uint64_t CountAbove(const std::vector<double>& sorted, double threshold) {
  return static_cast<std::uint64_t>(sorted.end() -
                                    std::upper_bound(sorted.begin(), sorted.end(), threshold));
}

Errors ErrorsAt(const std::vector<double>& sortedGenuine, const std::vector<double>& sortedImpostor,
                const Totals& totals, double threshold) {
  return {CountAbove(sortedImpostor, threshold),
          totals.genuine - CountAbove(sortedGenuine, threshold)};
}

RatePoint RatesOf(const Errors& errors, const Totals& totals) {
  return {static_cast<double>(errors.falseMatches) / static_cast<double>(totals.impostor),
          static_cast<double>(errors.falseNonMatches) / static_cast<double>(totals.genuine)};
}

// The sign of FNMR - FMR, which never falls as the threshold rises; the
// products stay exact for any number of comparisons below 2^32 a side.
int ExcessSign(const Errors& errors, const Totals& totals) {
  const std::uint64_t fnmr = errors.falseNonMatches * totals.impostor;
  const std::uint64_t fmr = errors.falseMatches * totals.genuine;
  return (fnmr > fmr) - (fnmr < fmr);
}

// FMR + FNMR in the same common units.
std::uint64_t ErrorSum(const Errors& errors, const Totals& totals) {
  return errors.falseMatches * totals.genuine + errors.falseNonMatches * totals.impostor;
}

// The errors at below every score, then at every distinct score of either
// side, threshold ascending.
std::vector<Errors> ErrorCounts(const std::vector<double>& sortedGenuine,
                                const std::vector<double>& sortedImpostor, const Totals& totals) {
  std::vector<double> thresholds{kBelowEveryScore};
  thresholds.reserve(1 + sortedGenuine.size() + sortedImpostor.size());
  std::merge(sortedGenuine.begin(), sortedGenuine.end(), sortedImpostor.begin(),
             sortedImpostor.end(), std::back_inserter(thresholds));
  thresholds.erase(std::unique(thresholds.begin(), thresholds.end()), thresholds.end());
  std::vector<Errors> counts;
  counts.reserve(thresholds.size());
  for (const double threshold : thresholds) {
    counts.push_back(ErrorsAt(sortedGenuine, sortedImpostor, totals, threshold));
  }
  return counts;
}

Totals TotalsOf(const std::vector<double>& genuine, const std::vector<double>& impostor,
                Unscored unscored) {
  return {genuine.size() + unscored.genuine, impostor.size() + unscored.impostor};
}

struct EqualError {
  double eer;
  double low;
  double high;
};

// The equal error rate and its interval on the errors of thresholds
// ascending.
EqualError MeasureEqualError(const std::vector<Errors>& curve, const Totals& totals) {
  // t2, the first threshold with FNMR >= FMR, and just past t1, the last
  // with FNMR <= FMR (they differ only where several thresholds tie the
  // rates).
  const auto t2 = std::find_if(curve.begin(), curve.end(),
                               [&](const Errors& e) { return ExcessSign(e, totals) >= 0; });
  const auto pastT1 = std::find_if(t2, curve.end(),
                                   [&](const Errors& e) { return ExcessSign(e, totals) > 0; });
  const bool hasT1 = pastT1 != curve.begin();
  const bool hasT2 = t2 != curve.end();
  EqualError equal{};
  if (hasT1 && (!hasT2 || ErrorSum(pastT1[-1], totals) <= ErrorSum(*t2, totals))) {
    const RatePoint at = RatesOf(pastT1[-1], totals);
    equal.low = at.fnmr;
    equal.high = at.fmr;
  } else {
    const RatePoint at = RatesOf(*t2, totals);
    equal.low = at.fmr;
    equal.high = at.fnmr;
  }
  if (!hasT1 || pastT1 == curve.end()) {
    // The rates never cross: the interval's upper end is what the
    // threshold nearest to a crossing gives.
    equal.eer = equal.high;
    return equal;
  }
  // Straight from t1 to the next threshold, where FNMR has passed FMR.
  const RatePoint before = RatesOf(pastT1[-1], totals);
  const RatePoint after = RatesOf(*pastT1, totals);
  const double rise = (after.fnmr - after.fmr) - (before.fnmr - before.fmr);
  const double share = (before.fmr - before.fnmr) / rise;
  equal.eer = before.fmr + share * (after.fmr - before.fmr);
  return equal;
}

}  // namespace

double ThresholdAt(const std::vector<double>& sortedImpostor, double fmr,
                   std::size_t unscoredImpostors) {
  // At most `allowed` impostors may lie above the threshold.
  const auto allowed = static_cast<std::size_t>(
      std::floor(fmr * static_cast<double>(sortedImpostor.size() + unscoredImpostors)));
  if (allowed >= sortedImpostor.size()) return kBelowEveryScore;
  return sortedImpostor[sortedImpostor.size() - 1 - allowed];
}

ErrorRates MeasureErrorRates(std::vector<double> genuine, std::vector<double> impostor,
                             Unscored unscored) {
  if (genuine.empty() || impostor.empty()) return {1, 1, 1, 1, 1};
  std::sort(genuine.begin(), genuine.end());
  std::sort(impostor.begin(), impostor.end());
  const Totals totals = TotalsOf(genuine, impostor, unscored);
  const EqualError equal = MeasureEqualError(ErrorCounts(genuine, impostor, totals), totals);
  const auto fnmrAt = [&](double fmr) {
    const double threshold = ThresholdAt(impostor, fmr, unscored.impostor);
    return RatesOf(ErrorsAt(genuine, impostor, totals, threshold), totals).fnmr;
  };
  return {equal.eer, equal.low, equal.high, fnmrAt(0.01), fnmrAt(0.001)};
}

RatePoint RatesAtMatcherThreshold(const std::vector<double>& genuine,
                                  const std::vector<double>& impostor, double threshold,
                                  Unscored unscored) {
  if (genuine.empty() || impostor.empty()) return {1, 1};
  const auto accepted = [threshold](const std::vector<double>& scores) {
    return static_cast<std::uint64_t>(
        std::count_if(scores.begin(), scores.end(), [=](double s) { return s >= threshold; }));
  };
  const Totals totals = TotalsOf(genuine, impostor, unscored);
  return RatesOf({accepted(impostor), totals.genuine - accepted(genuine)}, totals);
}

std::vector<RatePoint> ErrorCurve(const std::vector<double>& sortedGenuine,
                                  const std::vector<double>& sortedImpostor, Unscored unscored) {
  if (sortedGenuine.empty() || sortedImpostor.empty()) return {};
  const Totals totals = TotalsOf(sortedGenuine, sortedImpostor, unscored);
  const std::vector<Errors> counts = ErrorCounts(sortedGenuine, sortedImpostor, totals);
  std::vector<RatePoint> curve;
  curve.reserve(counts.size());
  for (const Errors& errors : counts) curve.push_back(RatesOf(errors, totals));
  return curve;
}

}  // namespace roadfigures
