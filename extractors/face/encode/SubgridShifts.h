// The 9 x 9 sub-grids of the 29 x 29 fine grid that a translation type
// selects. The fine grid's points lie 5 pixels apart and a sub-grid takes
// every third row and column of it, so a sub-grid is the coarse grid (15
// pixels apart) shifted by whole fine steps: the one starting at row 2,
// column 2 (point 60) lies on the coarse grid itself.
#pragma once

#include <span>

#include "NDefs.h"

namespace nle {

inline constexpr NInt kFineGridSide = 29;
inline constexpr NInt kSubgridSide = 9;
inline constexpr NInt kSubgridStep = 3;

// The sub-grids' first points (row x 29 + column), in coding order; none for
// a type outside 0..3.
inline std::span<const NInt> SubgridStarts(NInt translationType) {
  // Centre; then up, right, left, down; then the four diagonal neighbours.
  static constexpr NInt kCentre[] = {60};
  static constexpr NInt kStraight[] = {60, 31, 61, 59, 89};
  static constexpr NInt kDiagonal[] = {60, 30, 32, 88, 90};
  static constexpr NInt kAll[] = {60, 30, 32, 88, 90, 31, 61, 59, 89};
  switch (translationType) {
    case 0: return kCentre;
    case 1: return kStraight;
    case 2: return kDiagonal;
    case 3: return kAll;
    default: return {};
  }
}

}  // namespace nle
