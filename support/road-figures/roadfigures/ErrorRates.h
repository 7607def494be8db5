// The error rates and the ROC of a road from its genuine and impostor
// similarity scores, the same for every road that measures one. Higher
// scores are more alike, and a comparison is accepted when its score lies
// above the threshold: a score equal to the threshold is rejected.
#pragma once

#include <vector>

namespace roadfigures {

struct ErrorRates {
  // Where the false match and false non-match rates come closest, their
  // mean.
  double eer;
  // At the lowest threshold whose false match rate is at most 1 % / 0.1 %.
  double fnmrAt1;
  double fnmrAt01;
};

// A road without a genuine or without an impostor comparison has no rates:
// it is reported as failing every comparison (all three 1), so that a set
// on which nothing was compared still prints its figures and cannot look
// good.
ErrorRates MeasureErrorRates(std::vector<double> genuine, std::vector<double> impostor);

// The lowest threshold whose false match rate does not exceed fmr, from the
// impostor scores sorted ascending: the impostor score that ranks just
// above the allowed share, or -infinity (all accepted) when the share
// allows every impostor or there is none.
double ThresholdAt(const std::vector<double>& sortedImpostor, double fmr);

// One operating point of a road.
struct RatePoint {
  double fmr;
  double fnmr;
};

// The ROC, threshold ascending: first everything accepted (below every
// score: FMR 1, FNMR 0), then the point at every distinct score of either
// side, the last one accepting nothing. From both sides sorted ascending;
// empty when either is.
std::vector<RatePoint> ErrorCurve(const std::vector<double>& sortedGenuine,
                                  const std::vector<double>& sortedImpostor);

}  // namespace roadfigures
