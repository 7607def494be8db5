// The rule every matcher applies to its score: below the MatchingThreshold
// the score is 0; a score equal to the threshold passes.
#pragma once

namespace nmatch {

template <typename Score>
constexpr Score Thresholded(Score score, Score threshold) {
  return score < threshold ? Score{} : score;
}

}  // namespace nmatch
