// The liveness score of a stream: high when the frames' templates differ
// (the face moves and changes) while the background stays still.
#pragma once

#include "NDefs.h"
#include "face/stream/SimilarityMatrix.h"

namespace nle {

// L = ((T + 10 motion) / 2 - 250) / 2 with T = (1 - mean similarity) 1000,
// never below 0, and 0 when a stream of more than ten frames fails the
// matrix test.
double NleLivenessScore(const SimilarityMatrix& matrix, NInt motion);

}  // namespace nle
