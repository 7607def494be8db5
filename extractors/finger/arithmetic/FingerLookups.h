// The two lookups every fingerprint image stage shares, so that angles and
// square roots stay in integer arithmetic and give the same bytes on every
// machine.
#pragma once

#include "NDefs.h"

namespace nfe {

using AtanRows = NByte[64][64];

struct FingerLookups {
  static constexpr NLong kRootRange = 65536;

  // atan[r][c] = round(64 atan2(r, c) / pi): the doubled angle of a gradient
  // in 0 .. 32, 32 being a quarter turn; [0][0] is 32.
  AtanRows atan;
  // root[v] = floor(sqrt(v)).
  NByte root[kRootRange];

  // floor(sqrt(v)) for 0 <= v < 65536, 0 for negative v and 255 above.
  NInt Isqrt(NLong v) const {
    if (v < 0) return 0;
    if (v >= kRootRange) return 255;
    return root[v];
  }

  // The integer nearest to sqrt(v) (ties to the lower root), at most 255.
  NInt NearestRoot(NLong v) const {
    if (v < 0) return 0;
    const NLong s = Isqrt(v);
    const NLong nearest = (s + 1) * (s + 1) - v < v - s * s ? s + 1 : s;
    return nearest > 255 ? 255 : static_cast<NInt>(nearest);
  }
};

// Built once, even when threads race to the first call, then read-only.
// Stages take the reference once per call, outside their loops.
const FingerLookups& NfeFingerLookups();

inline const AtanRows& NfeAtanTable() { return NfeFingerLookups().atan; }
inline NInt NfeIsqrt(NLong v) { return NfeFingerLookups().Isqrt(v); }

}  // namespace nfe
