// The frames of a live stream that make its final template: those most like
// the others, so that one odd frame (a blink, a turn) does not enter it.
#pragma once

#include <vector>

#include "NDefs.h"
#include "face/stream/SimilarityMatrix.h"

namespace nle {

// min(wanted, count) frame indexes in ascending order, picked greedily:
// each pick is the frame not yet chosen with the largest similarity to the
// frames still left (the lowest index on a tie).
std::vector<NInt> ChooseTypicalFrames(const SimilarityMatrix& matrix, NInt wanted);

}  // namespace nle
