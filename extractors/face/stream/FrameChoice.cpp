/*
 * Picks representative frames greedily from the row sums of the similarity matrix, lowering the
 * sums after each pick.
 */
#include "face/stream/FrameChoice.h"

#include <algorithm>

namespace nle {

std::vector<NInt> ChooseTypicalFrames(const SimilarityMatrix& matrix, NInt wanted) {
  const NInt count = matrix.count;
  std::vector<double> remaining = matrix.rowSums;
  std::vector<bool> chosen(static_cast<std::size_t>(count), false);
  std::vector<NInt> picks;
  for (NInt pick = 0; pick < std::min(wanted, count); ++pick) {
    NInt best = -1;
    for (NInt j = 0; j < count; ++j) {
      if (!chosen[j] && (best < 0 || remaining[j] > remaining[best])) best = j;
    }
    chosen[best] = true;
    picks.push_back(best);
    // Leaves in each sum only similarities to unchosen frames, so the next pick is not drawn
    // towards earlier ones.
    for (NInt j = 0; j < count; ++j) {
      if (!chosen[j]) remaining[j] -= matrix.At(j, best);
    }
  }
  std::sort(picks.begin(), picks.end());
  return picks;
}

}  // namespace nle
