// A kernel set as the filters walk it: the 128 rows, the sum every row's
// weights reach (so interior pixels divide by a constant) and how far a
// tap reaches from the centre.
#pragma once

#include "finger/filtering/OrientedKernels.h"

namespace nfe {

template <typename Row>
struct OrientedKernelSet {
  const Row* rows;
  NInt sum;
  NInt reach;
};

inline constexpr OrientedKernelSet<LongKernelRow> kLongSet{kLongKernels, kLongKernelSum, kLongKernelReach};
inline constexpr OrientedKernelSet<ShortKernelRow> kShortSet{kShortKernels, kShortKernelSum, kShortKernelReach};

}  // namespace nfe
