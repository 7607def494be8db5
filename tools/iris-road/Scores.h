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
