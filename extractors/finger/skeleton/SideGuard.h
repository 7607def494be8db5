// The two side neighbours of a junction across the axis of a branch's first
// step, held as background until the branch has taken its second step, so
// that the branch cannot cut the corner into a neighbouring branch.
#pragma once

#include <utility>

#include "finger/skeleton/SkeletonPixels.h"

namespace nfe {

class SideGuard {
 public:
  // A diagonal first step needs no guard.
  void Raise(const RowImage& skeleton, NInt junctionX, NInt junctionY, NInt stepX, NInt stepY) {
    if (stepX != 0 && stepY != 0) return;
    if (stepX == 0 && stepY == 0) return;
    const PixelOffset across = stepX == 0 ? PixelOffset{1, 0} : PixelOffset{0, 1};
    first_ = &PixelAt(skeleton, junctionX + across.dx, junctionY + across.dy);
    second_ = &PixelAt(skeleton, junctionX - across.dx, junctionY - across.dy);
    saved_[0] = std::exchange(*first_, kBackgroundPixel);
    saved_[1] = std::exchange(*second_, kBackgroundPixel);
  }

  void Lower() {
    if (first_ == nullptr) return;
    *first_ = saved_[0];
    *second_ = saved_[1];
    first_ = nullptr;
  }

 private:
  NByte* first_ = nullptr;
  NByte* second_ = nullptr;
  NByte saved_[2] = {};
};

}  // namespace nfe
