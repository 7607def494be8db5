// The two lookups every fingerprint image stage shares, so that angles and
// square roots stay in integer arithmetic and give the same bytes on every
// machine.
#pragma once

#include "NDefs.h"

namespace nfe {

// NfeAtanTable()[r][c] = round(64 atan2(r, c) / pi): the doubled angle of a
// gradient in 0 .. 32, 32 being a quarter turn; [0][0] is 32.
using AtanRows = NByte[64][64];
const AtanRows& NfeAtanTable();

// floor(sqrt(v)) for 0 <= v < 65536, 0 for negative v and 255 above.
NInt NfeIsqrt(NLong v);

// The integer nearest to sqrt(v) (ties to the lower root), at most 255.
NInt NfeNearestRoot(NLong v);

}  // namespace nfe
