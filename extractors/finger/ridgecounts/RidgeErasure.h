// Erasing the ridge through a pixel inside a box, one trace per direction,
// so that a ridge the counting segment meets again further on is not
// counted twice. Every erased pixel goes to the trail to be put back.
#pragma once

#include <array>
#include <cstddef>

#include "finger/skeleton/PixelTrail.h"

namespace nfe {

struct PixelBox {
  NInt left;
  NInt top;
  NInt right;
  NInt bottom;

  bool Contains(NInt x, NInt y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  bool StrictlyContains(NInt x, NInt y) const { return x > left && x < right && y > top && y < bottom; }
};

// The image the traces erase, its rows one stride apart: a step is then one
// pointer offset looked up by the pattern, and a trace, whose every step
// waits on the one before, does not wait on the row table as well.
class ErasureImage {
 public:
  // False when the image's rows do not lie one stride apart.
  bool Bind(const RowImage& image);

  NByte* At(NInt x, NInt y) const { return origin_ + y * stride_ + x; }
  std::ptrdiff_t Stride() const { return stride_; }
  // The offset of the step from a pixel with that pattern.
  std::ptrdiff_t StepOffset(NUInt pattern) const { return stepOffsets_[pattern]; }

 private:
  NByte* origin_ = nullptr;
  std::ptrdiff_t stride_ = 0;
  std::array<std::ptrdiff_t, 256> stepOffsets_{};
};

// k traces from (x, y): 1 for an ending, 3 for a bifurcation, 2 for a
// ridge crossed; nothing when (x, y) is outside the box. The box lies inside
// the image.
void NfeEraseRidge(const ErasureImage& image, NInt x, NInt y, NInt directions, const PixelBox& box,
                   PixelTrail& trail);

}  // namespace nfe
