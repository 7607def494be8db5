// The thinning table as a boolean function of the neighbours' bits, for
// any type of bit lanes with &, | and ~ (a word of 64 pixels, or two of
// them in an SSE2 register), so that the scalar and SSE2 decisions share
// one sum. The compiler checks it against the table for every pattern.
#pragma once

#include "finger/skeleton/SkeletonPixels.h"
#include "finger/skeleton/ThinningWords.h"

namespace nfe {

// The pixels the thinning table deletes, from the lanes of their eight
// neighbours: the table as a minimal sum of products, the products that
// share factors grouped. The second sub-pass reads the table half a turn
// round, which is the same sum with each neighbour exchanged for the one
// opposite it.
template <typename Lanes>
constexpr Lanes Deletable(Lanes a, Lanes aR, Lanes r, Lanes bR, Lanes b, Lanes bL, Lanes l, Lanes aL) {
  const Lanes na = ~a, naR = ~aR, nr = ~r, nbR = ~bR, nb = ~b, nbL = ~bL, nl = ~l, naL = ~aL;
  const Lanes aboveLeft = a & l & nb & nbR & nr;
  const Lanes belowLeft = b & l & na & naR & nr;
  const Lanes belowRight = b & bR;
  const Lanes rightAbove = aR & r & nbL & nl;
  const Lanes cornerAboveLeft = aL & nb & nbR;
  return (aboveLeft & (aL | aR | bL)) | (belowLeft & (aL | bL | bR)) |
         (belowRight & r & ((a & aR & nl) | (bL & l & na))) | (rightAbove & ((a & nb) | (bR & naL))) |
         (belowRight & na & naL & ((bL & naR) | (r & nl))) |
         (cornerAboveLeft & ((a & aR & nbL & nl) | (bL & l & naR & nr)));
}

// Deletable in sub-pass 0 or 1: the second with the neighbours exchanged.
template <int SubPass, typename Lanes>
constexpr Lanes DeletableIn(Lanes a, Lanes aR, Lanes r, Lanes bR, Lanes b, Lanes bL, Lanes l, Lanes aL) {
  return SubPass == 0 ? Deletable(a, aR, r, bR, b, bL, l, aL) : Deletable(b, bL, l, aL, a, aR, r, bR);
}

namespace thinning_detail {

// The sum against the table, pattern by pattern, in both sub-passes.
constexpr bool DeletableIsTheTable() {
  for (NUInt pattern = 0; pattern < 256; ++pattern) {
    RidgeWord n[8];
    for (NUInt k = 0; k < 8; ++k) n[k] = (pattern >> k & 1) != 0 ? ~RidgeWord{0} : 0;
    const RidgeWord first = DeletableIn<0>(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
    const RidgeWord second = DeletableIn<1>(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
    if ((first != 0) != kThinningTable[pattern] || (second != 0) != kThinningTable[HalfTurn(pattern)]) return false;
  }
  return true;
}

static_assert(DeletableIsTheTable());

}  // namespace thinning_detail

}  // namespace nfe
