// Clipped means of one image over up to three square windows, a row at a
// time, all fed from one ring of copied rows: the binarisation stages
// compare each pixel with the mean of a window of their choice and
// overwrite the image as they go.
#pragma once

#include <array>
#include <span>

#include "common/ScratchBlock.h"
#include "finger/rows/RingColumnSums.h"
#include "finger/rows/RowImage.h"
#include "finger/rows/RowRing.h"

namespace nfe {

class WindowMeans {
 public:
  static constexpr std::size_t kMaxWindows = 3;

  // radii: one to three half-widths, each 0 .. 65535.
  NResult Allocate(const RowImage& image, std::span<const NULong> radii);

  // Moves every window to row y; rows are visited 0, 1, ... in order, and
  // the caller may overwrite image row y once this returns.
  void Advance(NULong y);

  // Row y as it was before the caller overwrote it (valid after Advance(y)).
  const NByte* Original(NULong y) const { return ring_.Row(y); }

  // The means of row y over window i (valid after Advance(y)).
  const NByte* Means(std::size_t i) const { return means_[i].get(); }

 private:
  RowImage image_{};
  std::size_t windowCount_ = 0;
  std::array<NULong, kMaxWindows> radii_{};
  std::array<ColumnSums, kMaxWindows> columns_;
  std::array<nfeatures::Scratch<NByte>, kMaxWindows> means_;
  RowRing ring_;
  NULong copiedRows_ = 0;
};

}  // namespace nfe
