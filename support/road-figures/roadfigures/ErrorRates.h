// The error rates and the ROC of a road from its genuine and impostor
// similarity scores, the same for every road that measures one. Higher
// scores are more alike, and a comparison is accepted when its score lies
// above the threshold: a score equal to the threshold is rejected.
#pragma once

#include <cstddef>
#include <vector>

#include "roadfigures/RoadScores.h"

namespace roadfigures {

struct ErrorRates {
  // The equal error rate where the ROC, joined straight between
  // neighbouring thresholds, crosses FMR = FNMR: accepting a share of the
  // comparisons tied at the upper threshold reaches it, so it never lies
  // below what the measured thresholds allow.
  double eer;
  // The interval the measured thresholds allow the equal error rate (the
  // fingerprint competitions' [EER_low, EER_high]): with t1 the highest
  // threshold where FNMR <= FMR and t2 the lowest where FNMR >= FMR, the
  // rates at whichever of the two has the smaller sum. A wide interval says
  // the scores jump over the crossing.
  double eerLow;
  double eerHigh;
  // At the lowest threshold whose false match rate is at most 1 % / 0.1 %.
  double fnmrAt1;
  double fnmrAt01;
};

// From the scores and the comparisons that gave none, which no threshold
// accepts. A road without a scored genuine or impostor comparison has no
// rates: it is reported as failing every comparison (all 1), so that a set
// on which nothing was compared still prints its figures and cannot look
// good.
ErrorRates MeasureErrorRates(std::vector<double> genuine, std::vector<double> impostor,
                             Unscored unscored = {});

// The lowest threshold whose false match rate does not exceed fmr, from the
// impostor scores sorted ascending and the impostor comparisons without a
// score: the impostor score that ranks just above the allowed share, or
// -infinity (all accepted) when the share allows every impostor or there is
// none.
double ThresholdAt(const std::vector<double>& sortedImpostor, double fmr,
                   std::size_t unscoredImpostors = 0);

// One operating point of a road.
struct RatePoint {
  double fmr;
  double fnmr;
};

// The rates at a matcher's own threshold, which accepts a score equal to it
// (the matchers' rule, unlike the thresholds above): the share of impostor
// comparisons scoring at least threshold and of genuine ones scoring less.
// Comparisons without a score are rejected; with either side empty both
// rates are 1, as above.
RatePoint RatesAtMatcherThreshold(const std::vector<double>& genuine,
                                  const std::vector<double>& impostor, double threshold,
                                  Unscored unscored = {});

// The ROC, threshold ascending: first everything scored accepted (below
// every score: FMR 1, FNMR 0 when every comparison has a score), then the
// point at every distinct score of either side, the last one accepting
// nothing. From both sides sorted ascending; empty when either side has no
// scored comparison.
std::vector<RatePoint> ErrorCurve(const std::vector<double>& sortedGenuine,
                                  const std::vector<double>& sortedImpostor,
                                  Unscored unscored = {});

}  // namespace roadfigures
