/*
 * Handles one pixel per step, giving the values that the vector kernels have to match and
 * finishing the pixels those kernels leave over at a row's end.
 */
#include "finger/filtering/FilteringLevels.h"
#include "finger/filtering/PassRows.h"

namespace nfe {

void WidenTwiceScalar(const NByte* row, NULong width, SourceWord* first, SourceWord* second) {
  for (NULong x = 0; x < width; ++x) first[x] = second[x] = row[x];
}

void ChooseEveryPixelScalar(const NByte* orientations, NULong width, NInt* chosen) {
  for (NULong x = 0; x < width; ++x) chosen[x] = orientations[x] & 127;
}

LevelPass ChooseLevelPassScalar(const NByte* orientations, NByte* levels, NULong width, NInt* chosen) {
  LevelPass pass{false, false};
  for (NULong x = 0; x < width; ++x) {
    const bool filter = (levels[x] & kLevelBits) != 0;
    // A level of 0 is not decremented, so no borrow reaches the upper bits: 0x0A becomes 0x09,
    // 0x08 stays.
    levels[x] = static_cast<NByte>(levels[x] - (filter ? 1 : 0));
    pass.filtered = pass.filtered || filter;
    pass.left = pass.left || (levels[x] & kLevelBits) != 0;
    chosen[x] = filter ? orientations[x] & 127 : kNoFilter;
  }
  return pass;
}

}  // namespace nfe
