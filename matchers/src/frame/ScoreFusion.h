// The fused score of a template matcher: the best scores of n probe
// records, totalled, weighted by a factor that grows with n and averaged,
// (factor x total + 500 n) x 2 / (2000 n) in integers, which rounds
// factor x total / (1000 n) to the nearest integer.
#pragma once

#include "NDefs.h"

namespace nmatch {

constexpr NInt FusedScore(NInt factor, NLong total, NInt count) {
  const NLong n = count;
  return static_cast<NInt>((factor * total + 500 * n) * 2 / (2000 * n));
}

}  // namespace nmatch
