// The Sobel-like gradients both orientation stages read: weight 4 across the
// centre and 1 on the diagonals, taken where all 8 neighbours exist.
#pragma once

#include "NDefs.h"

namespace nfe {

struct Gradient {
  NInt gx;
  NInt gy;
};

// The gradient at column x (1 <= x <= width - 2) of the middle row.
inline Gradient GradientAt(const NByte* above, const NByte* row, const NByte* below, NUInt x) {
  const NInt gx =
      4 * (row[x + 1] - row[x - 1]) + above[x + 1] + below[x + 1] - above[x - 1] - below[x - 1];
  const NInt gy =
      4 * (below[x] - above[x]) + below[x - 1] + below[x + 1] - above[x - 1] - above[x + 1];
  return {gx, gy};
}

}  // namespace nfe
