// The samples of a float image that a WSQ file codes, in coding order:
// subband by subband in increasing k, each in raster order, leaving out
// the subbands the quantisation table does not code. The block decoder
// hands it each quantisation index, whose coefficient goes into the next
// sample, and moves it past zero runs, so that no buffer of indices is
// needed beside the image and no pass over it after the blocks.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "formats/wsq/WsqQuantizer.h"
#include "formats/wsq/WsqTrees.h"

namespace nraster {

class WsqCoefficientCursor {
 public:
  // The image has rows `stride` samples apart and must outlive the cursor.
  // Indices past the last coded sample, up to one per pixel of the image,
  // are taken and dropped: the blocks may hold that many, and only a block
  // that goes beyond them is cut short.
  WsqCoefficientCursor(float* image, int stride, const WsqTrees& trees,
                       const WsqQuantization& widths)
      : image_(image), stride_(stride), centre_(widths.binCentre) {
    std::size_t spare = static_cast<std::size_t>(trees.nodes[0].width) * trees.nodes[0].height;
    for (int k = 0; k < kWsqCodedSubbandCount; ++k) {
      if (widths.binWidth[k] != 0.0f && trees.subbands[k].Area() != 0) {
        bands_[bandCount_++] = {trees.subbands[k], widths.binWidth[k], widths.zeroBinWidth[k] / 2};
        spare -= trees.subbands[k].Area();
      }
    }
    spare_ = spare;
    StartBand();
  }

  // True once every coded sample has its index and the indices that may
  // follow them have been dropped.
  bool Full() const { return InSpare() && spare_ == 0; }

  // Stores the index's coefficient in the next sample.
  void Put(float index) {
    if (InSpare()) {
      --spare_;
      return;
    }
    const Band& band = bands_[band_];
    *at_++ = WsqReconstructed(index, band.width, band.half, centre_);
    if (at_ == rowEnd_) NextRow();
  }

  // Moves past count samples, which keep their zeros, or to the end.
  void Skip(std::size_t count) {
    while (count != 0 && !InSpare()) {
      const std::size_t step = std::min<std::size_t>(count, static_cast<std::size_t>(rowEnd_ - at_));
      at_ += step;
      count -= step;
      if (at_ == rowEnd_) NextRow();
    }
    spare_ -= std::min(count, spare_);
  }

 private:
  bool InSpare() const { return band_ == bandCount_; }

  void StartBand() {
    row_ = 0;
    if (!InSpare()) StartRow();
  }

  void StartRow() {
    const WsqSubband& band = bands_[band_].area;
    at_ = image_ + static_cast<std::ptrdiff_t>(band.y + row_) * stride_ + band.x;
    rowEnd_ = at_ + band.width;
  }

  void NextRow() {
    if (++row_ < bands_[band_].area.height) {
      StartRow();
    } else {
      ++band_;
      StartBand();
    }
  }

  // A coded subband and its bins.
  struct Band {
    WsqSubband area;
    float width = 0;
    float half = 0;
  };

  float* const image_;
  const int stride_;
  const float centre_;
  std::array<Band, kWsqCodedSubbandCount> bands_{};
  int bandCount_ = 0;
  // Indices still to be dropped once the coded samples are filled.
  std::size_t spare_ = 0;
  // The band and row being filled, and where in the row.
  int band_ = 0;
  int row_ = 0;
  float* at_ = nullptr;
  float* rowEnd_ = nullptr;
};

}  // namespace nraster
