// The geometric check of matched pairs: two pairs are consistent when the
// vector between their probe minutiae and the vector between their gallery
// minutiae have about the same length and meet both minutiae at about the
// same angles. Consistent combinations support both pairs.
#pragma once

#include <cstdint>

#include "biorecords/NFRecordLayout.h"
#include "finger/pairing/MinutiaPairs.h"
#include "finger/parameters/FingerParameters.h"

namespace nmatch::finger {

struct ConsistencySettings {
  // MaxAngleDiff and MaxDistDiff.
  NInt maxAngleDiff;
  NInt maxDistDiff;
  // Weights of one unit of angle and distance closeness.
  std::int64_t anglePerUnit;
  std::int64_t distancePerUnit;
};

ConsistencySettings MakeConsistencySettings(const EngineParameters& parameters);

struct Consistency {
  // The sum over consistent combinations of their weight times the two
  // pairs' weights.
  std::int64_t support;
  NInt combinations;
};

// Checks every two of the pairs. With a support matrix, every consistent
// combination also adds its weight to both pairs' entries.
Consistency CheckConsistency(const MinutiaPair* pairs, NInt pairCount, const NFMinutia* probe,
                             const NFMinutia* gallery, const ConsistencySettings& settings,
                             const MatrixView* support);

}  // namespace nmatch::finger
