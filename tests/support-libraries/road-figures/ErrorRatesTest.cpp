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
using roadfigures::RatesAtMatcherThreshold;
using roadfigures::ThresholdAt;
using roadfigures::Unscored;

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
    Unscored unscored;
    ErrorRates expected;
  } cases[] = {
      {"apart", {5, 3, 4}, {2, 0, 1}, {}, {0, 0, 0, 0, 0}},
      {"inverted", {0}, {1}, {}, {1, 1, 1, 1, 1}},
      // Only everything or nothing accepted: halfway along the straight
      // line between the two.
      {"all scores equal", {1, 1}, {1, 1}, {}, {0.5, 0, 1, 1, 1}},
      // The rates meet at threshold 1; at 2 the genuine scores tied with the
      // top impostor are rejected.
      {"ties across the sides", {2, 1, 2}, {0, 2, 1}, {}, {1.0 / 3, 1.0 / 3, 1.0 / 3, 1, 1}},
      // 1 % of 100 impostors lets one lie above the threshold, 0.1 % none.
      // Between 65 and 66 the false matches fall from 34 % to 33 % while a
      // third of the genuine scores stays rejected: the rates cross at a
      // third, and the interval is taken at 66, whose sum is the smaller.
      {"hundred impostors", {98.5, 99.5, 50}, Range(100), {}, {1.0 / 3, 0.33, 1.0 / 3, 1.0 / 3, 2.0 / 3}},
      // Nothing compared on one side: reported as failing everything.
      {"no genuine score", {}, {1}, {}, {1, 1, 1, 1, 1}},
      {"no impostor score", {1}, {}, {}, {1, 1, 1, 1, 1}},
      {"no score", {}, {}, {}, {1, 1, 1, 1, 1}},
      // One genuine and two impostor comparisons without a score are
      // rejected even below every score: FMR runs 1/2, 1/4, 0 and FNMR
      // stays at 1/3 until threshold 0.2.
      {"unscored comparisons", {0.5, 0.9}, {0.1, 0.2}, {1, 2}, {1.0 / 3, 0.25, 1.0 / 3, 1.0 / 3, 1.0 / 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ErrorRates rates = MeasureErrorRates(c.genuine, c.impostor, c.unscored);
    EXPECT_NEAR(rates.eer, c.expected.eer, 1e-12);
    EXPECT_NEAR(rates.eerLow, c.expected.eerLow, 1e-12);
    EXPECT_NEAR(rates.eerHigh, c.expected.eerHigh, 1e-12);
    EXPECT_NEAR(rates.fnmrAt1, c.expected.fnmrAt1, 1e-12);
    EXPECT_NEAR(rates.fnmrAt01, c.expected.fnmrAt01, 1e-12);
  }
}

// A matcher that scores nearly every impostor 0: no threshold lies between
// accepting every score-0 comparison (FMR 1, FNMR 0) and rejecting them all
// (FMR 1/200, FNMR 1/5). The mean of the rates at the jump, 0.1025, lies
// below the straight line between the two and so below anything a
// threshold, or a share of the ties accepted at one, reaches; the rates
// cross on that line at 0.2 / 1.195, inside the interval [1/200, 1/5].
TEST(RoadErrorRates, EqualErrorOverAJumpLiesOnTheLineBetweenItsThresholds) {
  std::vector<double> impostor(199, 0.0);
  impostor.push_back(5);
  const std::vector<double> genuine{0, 0, 10, 11, 12, 13, 14, 15, 16, 17};
  const ErrorRates rates = MeasureErrorRates(genuine, impostor);
  EXPECT_NEAR(rates.eer, 0.2 / 1.195, 1e-12);
  EXPECT_NEAR(rates.eerLow, 0.005, 1e-12);
  EXPECT_NEAR(rates.eerHigh, 0.2, 1e-12);
  EXPECT_NEAR(rates.fnmrAt1, 0.2, 1e-12);
  // On the straight line from (1, 0) to (0.005, 0.2): its false non-match
  // rate is the same share of the way as its false match rate.
  const double share = (1 - rates.eer) / (1 - 0.005);
  EXPECT_NEAR(rates.eer, share * 0.2, 1e-12);
}

TEST(RoadErrorRates, ThresholdIsTheImpostorScoreJustAboveTheAllowedShare) {
  const double below = -INFINITY;
  const struct {
    const char* name;
    std::vector<double> sortedImpostor;
    std::size_t unscored;
    double fmr;
    double threshold;
  } cases[] = {
      {"none allowed", {0, 1, 2}, 0, 0.01, 2},
      {"one of a hundred allowed", Range(100), 0, 0.01, 98},
      // Impostors without a score count among the hundred.
      {"one of fifty scored and fifty unscored allowed", Range(50), 50, 0.01, 48},
      {"all equal", {1, 1, 1}, 0, 0.01, 1},
      {"every impostor allowed", {0, 1}, 0, 1, below},
      {"no impostor", {}, 0, 0.01, below},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ThresholdAt(c.sortedImpostor, c.fmr, c.unscored), c.threshold);
  }
}

// A matcher accepts a score equal to its threshold, where the thresholds
// above reject it.
TEST(RoadErrorRates, MatcherThresholdAcceptsTheScoreEqualToIt) {
  const struct {
    const char* name;
    std::vector<double> genuine;
    std::vector<double> impostor;
    Unscored unscored;
    RatePoint rates;
  } cases[] = {
      {"ties accepted", {48, 47, 100}, {0, 48, 10, 49}, {}, {0.5, 1.0 / 3}},
      {"unscored rejected", {48, 47, 100}, {0, 48, 10, 49}, {1, 1}, {0.4, 0.5}},
      {"no impostor", {48}, {}, {}, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RatePoint rates = RatesAtMatcherThreshold(c.genuine, c.impostor, 48, c.unscored);
    EXPECT_DOUBLE_EQ(rates.fmr, c.rates.fmr);
    EXPECT_DOUBLE_EQ(rates.fnmr, c.rates.fnmr);
  }
}

TEST(RoadErrorRates, CurveRunsFromAllAcceptedToNoneAtEveryDistinctScore) {
  const struct {
    const char* name;
    std::vector<double> sortedGenuine;
    std::vector<double> sortedImpostor;
    Unscored unscored;
    std::vector<RatePoint> curve;
  } cases[] = {
      {"ties across the sides",
       {1, 2, 2},
       {0, 1, 2},
       {},
       {{1, 0}, {2.0 / 3, 0}, {1.0 / 3, 1.0 / 3}, {0, 1}}},
      {"all scores equal", {1, 1}, {1}, {}, {{1, 0}, {0, 1}}},
      // Not even the threshold below every score accepts them.
      {"unscored comparisons", {1}, {0}, {1, 1}, {{0.5, 0.5}, {0, 0.5}, {0, 1}}},
      {"no genuine score", {}, {1}, {}, {}},
      {"no impostor score", {1}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RatePoint> curve = ErrorCurve(c.sortedGenuine, c.sortedImpostor, c.unscored);
    ASSERT_EQ(curve.size(), c.curve.size());
    for (std::size_t i = 0; i < curve.size(); ++i) {
      EXPECT_NEAR(curve[i].fmr, c.curve[i].fmr, 1e-12) << i;
      EXPECT_NEAR(curve[i].fnmr, c.curve[i].fnmr, 1e-12) << i;
    }
  }
}

}  // namespace
