// The index of a closed ring of orientations: how many half turns the ridge
// orientation makes around it (+-1 at a core or delta, +-2 around a double
// core, 0 where it does not turn).
#pragma once

#include "NDefs.h"

namespace nfe {

// values are orientation bytes 0 .. 127 (128 = half a turn) in ring order.
// A step of exactly a right angle is ambiguous and makes the index 0.
NInt NfeRingIndex(const NByte* values, NInt count);

}  // namespace nfe
