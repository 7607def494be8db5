// The edge test of binary images: a 3 x 3 neighbourhood (or a half-pixel
// sample, whose weights also add up to 9) of 0s and 255s that is neither
// all ridge nor all background.
#pragma once

#include "NDefs.h"

namespace nfe {

// The sums of an edge: above the all-ridge 0 plus a margin, up to the sum of
// 9 background pixels less a margin. The vector twins read these too.
inline constexpr NUInt kEdgeSumAbove = 8;
inline constexpr NUInt kEdgeSumAtMost = 2286;

inline bool IsEdgeSum(NUInt sum) { return sum > kEdgeSumAbove && sum <= kEdgeSumAtMost; }

// The 3 x 3 sum around column x of the middle row; x is not a border column.
inline NUInt Sum3x3(const NByte* above, const NByte* row, const NByte* below, NULong x) {
  NUInt sum = 0;
  for (NULong c = x - 1; c <= x + 1; ++c) sum += NUInt{above[c]} + row[c] + below[c];
  return sum;
}

}  // namespace nfe
