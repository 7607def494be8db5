// The 32-bit item word of the version 2 stored form: bits 0 to 9 belong to
// the item (a minutia's direction and type, a core's direction and its
// known bit, a delta's known bits), bits 10 to 20 hold y and bits 21 to 31
// hold x.
#pragma once

#include <cstdint>

#include "NDefs.h"

namespace nrec {

struct ItemWordV2 {
  NInt x;
  NInt y;
  NUInt own;  // bits 0 to 9
};

inline constexpr NUInt kItemWordV2OwnBits = 0x3FF;
// A core's own bits: its direction and, above it, whether it is known.
inline constexpr NUInt kItemWordV2KnownCoreDirection = 0x100;
// Version 2 keeps three kinds of minutiae; the fourth cannot be stored.
inline constexpr NInt kItemWordV2UnstorableMinutiaType = 3;

constexpr std::uint32_t PackItemWordV2(NInt x, NInt y, NUInt own) {
  return static_cast<std::uint32_t>(x) << 21 | static_cast<std::uint32_t>(y) << 10 |
         (own & kItemWordV2OwnBits);
}

constexpr ItemWordV2 UnpackItemWordV2(std::uint32_t word) {
  return {static_cast<NInt>(word >> 21), static_cast<NInt>((word >> 10) & 0x7FF),
          word & kItemWordV2OwnBits};
}

}  // namespace nrec
