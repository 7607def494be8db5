// The local similarity of the older pipeline: every gallery minutia against
// every probe minutia (stored order, no window), with per-slot weights
// instead of sums of closeness values. Same matrix shape as the current
// pipeline's.
#pragma once

#include "finger/preparation/PreparedSubRecord.h"
#include "finger/similarity/SimilaritySettings.h"

namespace nmatch::finger {

void FillOlderSimilarity(const PreparedSubRecord& probe, const PreparedSubRecord& gallery,
                         const SimilaritySettings& settings, NInt* matrix);

}  // namespace nmatch::finger
