// The row kernel of a thinning sub-pass: the ridge pixels of a row that
// the sub-pass's table deletes, decided from the rows as they were before
// the sub-pass. The SSE2 kernel finds the same pixels as its scalar twin.
#pragma once

#include "finger/skeleton/SkeletonPixels.h"

namespace nfe {

// The rows around row y as they were before the sub-pass.
struct ThinningRows {
  const NByte* above;
  const NByte* original;
  const NByte* below;
};

// Whether the ridge pixel at x (1 <= x <= width - 2) goes in sub-pass 0 or
// 1: the thinning table, read half a turn round in the second.
inline bool ThinsAt(const ThinningRows& rows, NULong x, int subPass) {
  if (!IsRidge(rows.original[x])) return false;
  const NUInt pattern = PatternOfRows(rows.above, rows.original, rows.below, static_cast<NUInt>(x));
  return kThinningTable[subPass == 0 ? pattern : HalfTurn(pattern)];
}

// The columns among 1 .. width - 2 of row y that the sub-pass deletes, in
// order, written to deleted (room for width values, of which the kernels
// may write past the last deleted one); the answer is their number.
NULong ThinRowScalar(const ThinningRows& rows, NULong width, int subPass, NUInt* deleted);
NULong ThinRowSse2(const ThinningRows& rows, NULong width, int subPass, NUInt* deleted);

// The kernel for this machine.
inline NULong ThinRow(const ThinningRows& rows, NULong width, int subPass, NUInt* deleted) {
#if defined(__SSE2__)
  return ThinRowSse2(rows, width, subPass, deleted);
#else
  return ThinRowScalar(rows, width, subPass, deleted);
#endif
}

}  // namespace nfe
