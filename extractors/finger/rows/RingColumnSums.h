// The column sums of a byte window moving down an image, and the sums and
// means of the windows along the row they have reached; and the same over
// a ring of the window's rows: a row is written into its ring slot as it
// enters (the image's own row, or values derived from it) and read back
// from the ring as it leaves, so that a stage may overwrite the image rows
// above.
#pragma once

#include <algorithm>

#include "common/ScratchBlock.h"
#include "finger/rows/RowRing.h"
#include "finger/rows/RunningWindow.h"
#include "finger/rows/WindowRows.h"

namespace nfe {

class ColumnSums {
 public:
  // Room for a window of the given radius over an image of that size.
  NResult Allocate(NUInt width, NUInt height, NULong radius) {
    N_CHECK(nfeatures::AllocateScratch(NULong{width}, sums_, true));
    N_CHECK(nfeatures::AllocateScratch(NULong{width} + 1, prefix_));
    N_CHECK(nfeatures::AllocateScratch(NULong{width}, windows_));
    width_ = width;
    radius_ = radius;
    fits32Bits_ = ByteWindowFits32Bits(radius, width, height);
    return N_OK;
  }

  // A row enters and another leaves in one pass; either may be null.
  void Exchange(const NByte* entering, const NByte* leaving) { ExchangeRows(entering, leaving, sums_.get(), width_); }

  // The same for the counts of the bytes above a threshold.
  void ExchangeCountsAbove(const NByte* entering, const NByte* leaving, NByte threshold) {
    nfe::ExchangeCountsAbove(entering, leaving, threshold, sums_.get(), width_);
  }

  // At most 255 x 131071 per column.
  const NUInt* Sums() const { return sums_.get(); }

  // The sums of the windows along the row, modulo 2^32 (exact where
  // ByteWindowFits32Bits holds).
  const NUInt* WindowSums() {
    PrefixSums(sums_.get(), width_, prefix_.get());
    SumsAlongRow(prefix_.get(), width_, radius_, windows_.get());
    return windows_.get();
  }

  // The truncated means of the windows along the row, whose rowCount rows
  // are in. Windows of more than 2^32 / 255 pixels are summed in 64 bits.
  void WindowMeans(NULong rowCount, NByte* means) {
    if (fits32Bits_) {
      PrefixSums(sums_.get(), width_, prefix_.get());
      MeansAlongRow(prefix_.get(), width_, radius_, rowCount, means);
      return;
    }
    SlideAlongRow<NULong>(sums_.get(), width_, radius_, [&](NULong x, NULong sum, nfeatures::Span columns) {
      means[x] = static_cast<NByte>(sum / (rowCount * columns.Size()));
    });
  }

 private:
  NULong width_ = 0;
  NULong radius_ = 0;
  bool fits32Bits_ = true;
  nfeatures::Scratch<NUInt> sums_;
  nfeatures::Scratch<NUInt> prefix_;
  nfeatures::Scratch<NUInt> windows_;
};

class RingColumnSums {
 public:
  // The ring holds one row more than the window, so that the row leaving is
  // still there when the next one has entered.
  NResult Allocate(NUInt width, NUInt height, NULong radius) {
    N_CHECK(columns_.Allocate(width, height, radius));
    return ring_.Allocate(width, std::min<NULong>(2 * radius + 2, height));
  }

  // The slot to fill with the values of the row about to enter.
  NByte* Slot(NULong row) { return ring_.Slot(row); }

  // A row leaving is taken out with the next row entering, in one pass, or
  // before the sums are next read.
  void Enter(NULong row) {
    columns_.Exchange(ring_.Row(row), leaving_ ? ring_.Row(leavingRow_) : nullptr);
    leaving_ = false;
  }

  void Leave(NULong row) {
    Settle();
    leaving_ = true;
    leavingRow_ = row;
  }

  const NUInt* Sums() {
    Settle();
    return columns_.Sums();
  }

  const NUInt* WindowSums() {
    Settle();
    return columns_.WindowSums();
  }

  void WindowMeans(NULong rowCount, NByte* means) {
    Settle();
    columns_.WindowMeans(rowCount, means);
  }

 private:
  void Settle() {
    if (!leaving_) return;
    columns_.Exchange(nullptr, ring_.Row(leavingRow_));
    leaving_ = false;
  }

  ColumnSums columns_;
  RowRing ring_;
  bool leaving_ = false;
  NULong leavingRow_ = 0;
};

}  // namespace nfe
