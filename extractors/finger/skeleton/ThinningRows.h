// The row kernel of a thinning sub-pass: the ridge pixels of a row that
// the sub-pass's table deletes, decided from the rows as they were before
// the sub-pass, become background. The SSE2 kernel gives the same bytes as
// its scalar twin.
#pragma once

#include "finger/skeleton/SkeletonPixels.h"

namespace nfe {

// The rows around row y before the sub-pass, and row y to write.
struct ThinningRows {
  const NByte* above;
  const NByte* original;
  const NByte* below;
  NByte* row;
};

// Whether the ridge pixel at x (1 <= x <= width - 2) goes in sub-pass 0 or
// 1: the thinning table, read half a turn round in the second.
inline bool ThinsAt(const ThinningRows& rows, NULong x, int subPass) {
  if (!IsRidge(rows.original[x])) return false;
  const NUInt pattern = PatternOfRows(rows.above, rows.original, rows.below, static_cast<NUInt>(x));
  return kThinningTable[subPass == 0 ? pattern : HalfTurn(pattern)];
}

// Columns 1 .. width - 2 of row y; true when a pixel was deleted.
bool ThinRowScalar(const ThinningRows& rows, NULong width, int subPass);
bool ThinRowSse2(const ThinningRows& rows, NULong width, int subPass);

// The kernel for this machine.
inline bool ThinRow(const ThinningRows& rows, NULong width, int subPass) {
#if defined(__SSE2__)
  return ThinRowSse2(rows, width, subPass);
#else
  return ThinRowScalar(rows, width, subPass);
#endif
}

}  // namespace nfe
