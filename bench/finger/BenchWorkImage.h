// The stage-side copy of a benchmark's input: a row image the stages work
// on in place, filled from an OpenCV matrix outside the timed loop or at
// the start of each iteration.
#pragma once

#include <algorithm>
#include <opencv2/core.hpp>

#include "finger/rows/RowImageStore.h"
#include "support/PeerComparison.h"

namespace benchfinger {

struct WorkImage {
  nfe::RowImageStore store;
  nfe::RowImage image{};

  explicit WorkImage(const cv::Mat& source) {
    bench::Check(NSucceeded(store.Allocate(static_cast<NUInt>(source.cols), static_cast<NUInt>(source.rows))),
                 "Allocate");
    image = store.Image();
    Fill(source);
  }

  void Fill(const cv::Mat& source) const {
    for (NUInt y = 0; y < image.height; ++y)
      std::copy_n(source.ptr<uchar>(static_cast<int>(y)), image.width, image.Row(y));
  }
};

}  // namespace benchfinger
