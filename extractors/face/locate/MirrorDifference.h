// How far a roll candidate is from mirror symmetry about a column: the
// differences of the pixels at equal distances left and right of it, over
// the rows of the eyes, nose and mouth.
#pragma once

#include <cstdlib>

#include "NDefs.h"
#include "common/GrayRaster.h"

namespace nle {

inline constexpr NUInt kMirrorFirstRow = 16;
inline constexpr NUInt kMirrorLastRow = 56;
inline constexpr NUInt kMirrorReach = 19;
// Terms of one sum: their mean is the mirror difference, 0..255.
inline constexpr NULong kMirrorTermCount = (kMirrorLastRow - kMirrorFirstRow + 1) * kMirrorReach;

// The sum of |p(column - i, r) - p(column + i, r)| for i = 1..19 and the rows
// 16..56; column - 19 and column + 19 lie inside the patch.
inline NULong MirrorDifferenceSum(const nfeatures::GrayRaster& patch, NUInt column) {
  NULong sum = 0;
  for (NUInt r = kMirrorFirstRow; r <= kMirrorLastRow; ++r) {
    const NByte* axis = patch.Row(r) + column;
    for (NUInt i = 1; i <= kMirrorReach; ++i) {
      sum += static_cast<NULong>(std::abs(*(axis - i) - axis[i]));
    }
  }
  return sum;
}

}  // namespace nle
