#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "roadfigures/ErrorRates.h"

namespace {

using roadfigures::ErrorCurve;
using roadfigures::ErrorRates;
using roadfigures::MeasureErrorRates;
using roadfigures::RatePoint;
using roadfigures::ThresholdAt;

std::vector<double> Range(int count) {
  std::vector<double> values(count);
  std::iota(values.begin(), values.end(), 0.0);
  return values;
}

// A comparison is accepted when its score lies above the threshold, so a
// genuine score tied with the impostor at the allowed rank is rejected.
TEST(RoadErrorRates, EqualErrorAndFalseNonMatchesAtFixedFalseMatches) {
  const struct {
    const char* name;
    std::vector<double> genuine;
    std::vector<double> impostor;
    ErrorRates expected;
  } cases[] = {
      {"apart", {5, 3, 4}, {2, 0, 1}, {0, 0, 0}},
      {"inverted", {0}, {1}, {1, 1, 1}},
      {"all scores equal", {1, 1}, {1, 1}, {0.5, 1, 1}},
      // The rates meet at threshold 1; at 2 the genuine scores tied with the
      // top impostor are rejected.
      {"ties across the sides", {2, 1, 2}, {0, 2, 1}, {1.0 / 3, 1, 1}},
      // 1 % of 100 impostors lets one lie above the threshold, 0.1 % none;
      // the rates come closest where 33 impostors pass beside the one low
      // genuine score.
      {"hundred impostors", {98.5, 99.5, 50}, Range(100), {(0.33 + 1.0 / 3) / 2, 1.0 / 3, 2.0 / 3}},
      // Nothing compared on one side: reported as failing everything.
      {"no genuine score", {}, {1}, {1, 1, 1}},
      {"no impostor score", {1}, {}, {1, 1, 1}},
      {"no score", {}, {}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ErrorRates rates = MeasureErrorRates(c.genuine, c.impostor);
    EXPECT_NEAR(rates.eer, c.expected.eer, 1e-12);
    EXPECT_NEAR(rates.fnmrAt1, c.expected.fnmrAt1, 1e-12);
    EXPECT_NEAR(rates.fnmrAt01, c.expected.fnmrAt01, 1e-12);
  }
}

TEST(RoadErrorRates, ThresholdIsTheImpostorScoreJustAboveTheAllowedShare) {
  const double below = -INFINITY;
  const struct {
    const char* name;
    std::vector<double> sortedImpostor;
    double fmr;
    double threshold;
  } cases[] = {
      {"none allowed", {0, 1, 2}, 0.01, 2},
      {"one of a hundred allowed", Range(100), 0.01, 98},
      {"all equal", {1, 1, 1}, 0.01, 1},
      {"every impostor allowed", {0, 1}, 1, below},
      {"no impostor", {}, 0.01, below},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ThresholdAt(c.sortedImpostor, c.fmr), c.threshold);
  }
}

TEST(RoadErrorRates, CurveRunsFromAllAcceptedToNoneAtEveryDistinctScore) {
  const struct {
    const char* name;
    std::vector<double> sortedGenuine;
    std::vector<double> sortedImpostor;
    std::vector<RatePoint> curve;
  } cases[] = {
      {"ties across the sides",
       {1, 2, 2},
       {0, 1, 2},
       {{1, 0}, {2.0 / 3, 0}, {1.0 / 3, 1.0 / 3}, {0, 1}}},
      {"all scores equal", {1, 1}, {1}, {{1, 0}, {0, 1}}},
      {"no genuine score", {}, {1}, {}},
      {"no impostor score", {1}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RatePoint> curve = ErrorCurve(c.sortedGenuine, c.sortedImpostor);
    ASSERT_EQ(curve.size(), c.curve.size());
    for (std::size_t i = 0; i < curve.size(); ++i) {
      EXPECT_NEAR(curve[i].fmr, c.curve[i].fmr, 1e-12) << i;
      EXPECT_NEAR(curve[i].fnmr, c.curve[i].fnmr, 1e-12) << i;
    }
  }
}

}  // namespace
