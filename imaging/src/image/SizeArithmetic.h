// Sizes, offsets and rectangle sums of images, computed in 64 bits so that
// nothing wraps before it is checked.
#pragma once

#include <cstdint>

#include "NDefs.h"

namespace nraster {

// Sizes of memory blocks and of image planes are 32-bit.
constexpr NULong kMaxBlockSize = UINT32_MAX;

constexpr bool FitsInBlock(NULong size) { return size <= kMaxBlockSize; }

// a x b, or the largest 64-bit value (which no block fits) when it passes 64
// bits.
constexpr NULong CheckedProduct(NULong a, NULong b) {
  NULong product = 0;
  return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

// True when the span of length cells starting at offset lies within limit.
constexpr bool SpanFits(NUInt offset, NUInt length, NUInt limit) {
  return NULong{offset} + length <= limit;
}

// True when the rectangle lies within an area of limitWidth x limitHeight.
constexpr bool RectangleFits(NUInt left, NUInt top, NUInt width, NUInt height, NUInt limitWidth,
                             NUInt limitHeight) {
  return SpanFits(left, width, limitWidth) && SpanFits(top, height, limitHeight);
}

}  // namespace nraster
