// The comparison of one probe subrecord with one gallery subrecord, up to
// the measures its score is made from: fill the similarity matrix, choose
// pairs, check them for consistency. Both pipelines leave the pairs of the
// match details in the engine's pair list when they are asked for them.
#pragma once

#include <cstdint>

#include "finger/engine/EngineState.h"

namespace nmatch::finger {

struct SubRecordFindings {
  std::int64_t support;
  std::int64_t totalSimilarity;
  NInt consistentPairs;
};

// The engine has room for the two subrecords (ReserveComparison).
SubRecordFindings CompareCurrent(EngineState& state, const PreparedSubRecord& probe,
                                 const PreparedSubRecord& gallery, bool withPairs);
// The older pipeline always ends with the pairs of the details.
SubRecordFindings CompareOlder(EngineState& state, const PreparedSubRecord& probe,
                               const PreparedSubRecord& gallery);

}  // namespace nmatch::finger
