// How the engine's lists and buffers grow: by half their capacity a step
// (a GrowthDelta of -d grows by Capacity / d), so that records far above
// the first guess cost few copies.
#pragma once

#include "nbase/NList.h"

namespace nmatch::finger {

inline constexpr NInt kGrowByHalf = -2;

}  // namespace nmatch::finger
