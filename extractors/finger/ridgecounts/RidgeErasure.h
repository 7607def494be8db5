// Erasing the ridge through a pixel inside a box, one trace per direction,
// so that a ridge the counting segment meets again further on is not
// counted twice. Every erased pixel goes to the trail to be put back.
#pragma once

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

// k traces from (x, y): 1 for an ending, 3 for a bifurcation, 2 for a
// ridge crossed; nothing when (x, y) is outside the box.
void NfeEraseRidge(const RowImage& image, NInt x, NInt y, NInt directions, const PixelBox& box, PixelTrail& trail);

}  // namespace nfe
