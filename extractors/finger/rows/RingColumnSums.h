// The column sums of a byte window moving down an image, over a ring of the
// window's rows: a row is written into its ring slot as it enters (the
// image's own row, or values derived from it) and read back from the ring
// as it leaves, so that a stage may overwrite the image rows above.
#pragma once

#include <algorithm>

#include "common/ScratchBlock.h"
#include "finger/rows/RowRing.h"

namespace nfe {

class RingColumnSums {
 public:
  // Room for a window of the given radius over an image of that size.
  NResult Allocate(NUInt width, NUInt height, NULong radius) {
    N_CHECK(nfeatures::AllocateScratch(NULong{width}, sums_, true));
    N_CHECK(ring_.Allocate(width, std::min<NULong>(2 * radius + 1, height)));
    width_ = width;
    return N_OK;
  }

  // The slot to fill with the values of the row about to enter.
  NByte* Slot(NULong row) { return ring_.Slot(row); }

  void Enter(NULong row) {
    const NByte* values = ring_.Row(row);
    NUInt* sums = sums_.get();
    for (NULong x = 0; x < width_; ++x) sums[x] += values[x];
  }

  void Leave(NULong row) {
    const NByte* values = ring_.Row(row);
    NUInt* sums = sums_.get();
    for (NULong x = 0; x < width_; ++x) sums[x] -= values[x];
  }

  // At most 255 x 65535 per column.
  const NUInt* Sums() const { return sums_.get(); }

 private:
  NULong width_ = 0;
  nfeatures::Scratch<NUInt> sums_;
  RowRing ring_;
};

}  // namespace nfe
