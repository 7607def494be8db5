// The test that a long stream's similarity matrix looks like a live face and
// not like a replayed or held picture: its closest frames are not too alike
// and the frames drift apart smoothly.
#pragma once

#include "NDefs.h"
#include "face/stream/SimilarityMatrix.h"

namespace nle {

// For more than ten frames. Passes when two of three hold: the smallest
// non-zero similarity is at least 0.5; the ten smallest non-zero ones sum to
// at least 5.06; the mean over the windows of nine consecutive-frame
// similarities, weighted and divided by 9, is at least 0.295.
bool NleDistanceMatrixTest(const SimilarityMatrix& matrix);

}  // namespace nle
