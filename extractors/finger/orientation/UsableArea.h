// The usable-area mark of an orientation image: bit 7 set outside the area
// the stages may take minutiae, counts and joins from.
#pragma once

#include "NDefs.h"

namespace nfe {

inline constexpr NByte kUnusableBit = 0x80;

inline constexpr bool IsUsable(NByte orientation) { return (orientation & kUnusableBit) == 0; }

}  // namespace nfe
