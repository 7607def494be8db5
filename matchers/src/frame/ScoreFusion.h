// The fused score of a template matcher: the best scores of n probe
// records, totalled, weighted by a factor that grows with n and averaged,
// (factor x total + 500 n) x 2 / (2000 n) in integers, which rounds
// factor x total / (1000 n) to the nearest integer. A score too large for
// an int32 (only reachable with extreme parameter values) saturates.
#pragma once

#include <algorithm>
#include <limits>

#include "NDefs.h"

namespace nmatch {

constexpr NInt FusedScore(NInt factor, NLong total, NInt count) {
  const NLong n = count;
  const NLong fused = (factor * total + 500 * n) * 2 / (2000 * n);
  return static_cast<NInt>(std::min<NLong>(fused, std::numeric_limits<NInt>::max()));
}

}  // namespace nmatch
