// The row kernel of majority smoothing: an interior pixel of a binary image
// becomes background (255) when its 3 x 3 neighbourhood sums above 1151
// (at least 5 of 9 background pixels), ridge (0) otherwise; the row's first
// and last pixels become background. The SSE2 kernel gives the same bytes
// as its scalar twin.
#pragma once

#include "finger/binarisation/EdgeTest.h"

namespace nfe {

// Sums above this hold at least 5 background pixels of 9.
inline constexpr NUInt kMajorityBackgroundAbove = 1151;

inline NByte MajorityAt(const NByte* above, const NByte* row, const NByte* below, NULong x) {
  return Sum3x3(above, row, below, x) > kMajorityBackgroundAbove ? 255 : 0;
}

// out (another row) from the rows above, at and below it, width >= 1.
void MajorityRowScalar(const NByte* above, const NByte* row, const NByte* below, NByte* out, NULong width);
void MajorityRowSse2(const NByte* above, const NByte* row, const NByte* below, NByte* out, NULong width);

// The kernel for this machine.
inline void MajorityRow(const NByte* above, const NByte* row, const NByte* below, NByte* out, NULong width) {
#if defined(__SSE2__)
  MajorityRowSse2(above, row, below, out, width);
#else
  MajorityRowScalar(above, row, below, out, width);
#endif
}

}  // namespace nfe
