// A ring of row copies: the rows a window still needs after the stage has
// overwritten them in the image. Row y lives in slot y mod the ring size, so
// a ring of k rows keeps the last k rows that entered.
#pragma once

#include <algorithm>

#include "common/ScratchBlock.h"

namespace nfe {

class RowRing {
 public:
  // A ring of rowCount rows of width bytes (rowCount >= 1).
  NResult Allocate(NUInt width, NULong rowCount) {
    N_CHECK(nfeatures::AllocateScratch(NULong{width} * rowCount, rows_));
    width_ = width;
    rowCount_ = rowCount;
    return N_OK;
  }

  // The slot of row y, to be filled.
  NByte* Slot(NULong y) { return rows_.get() + (y % rowCount_) * width_; }
  const NByte* Row(NULong y) const { return rows_.get() + (y % rowCount_) * width_; }

  void Keep(NULong y, const NByte* row) { std::copy_n(row, width_, Slot(y)); }

 private:
  NULong width_ = 0;
  NULong rowCount_ = 1;
  nfeatures::Scratch<NByte> rows_;
};

}  // namespace nfe
