// Verification figures from genuine and impostor scores (higher is more
// alike, a comparison is accepted when its score is above the threshold).
#pragma once

#include <vector>

namespace faceroad {

struct RocPoint {
  double falseAccept;
  double falseReject;
};

struct Verification {
  // Where the false-accept and false-reject rates meet, their mean.
  double equalError = 0;
  // At the lowest threshold whose false-accept rate is at most 1% / 0.1%.
  double falseRejectAtFalseAccept1 = 0;
  double falseRejectAtFalseAccept01 = 0;
  // One point per distinct threshold, false-accept rate falling.
  std::vector<RocPoint> roc;
};

// Throws std::invalid_argument when either list is empty.
Verification Verify(std::vector<double> genuine, std::vector<double> impostor);

}  // namespace faceroad
