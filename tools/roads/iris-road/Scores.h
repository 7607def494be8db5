// Error rates of a road from its genuine and impostor similarity scores
// (higher is more alike; a pair is accepted when its score exceeds the
// threshold).
#pragma once

#include <vector>

struct ErrorRates {
  double eer;
  double fnmrAt1;
  double fnmrAt01;
};

ErrorRates MeasureErrorRates(std::vector<double> genuine, std::vector<double> impostor);

// The lowest threshold whose false match rate does not exceed fmr, from the
// impostor scores sorted ascending (not empty).
double ThresholdAt(const std::vector<double>& sortedImpostor, double fmr);

// One operating point of a road.
struct RatePoint {
  double fmr;
  double fnmr;
};

// The operating point at every distinct score, threshold ascending, from
// both sides sorted ascending (not empty).
std::vector<RatePoint> ErrorCurve(const std::vector<double>& sortedGenuine,
                                  const std::vector<double>& sortedImpostor);
