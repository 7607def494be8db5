// The prediction of lossless JPEG (ITU-T T.81 H.1.2.1): each sample is
// predicted from its neighbours to the left (Ra), above (Rb) and above-left
// (Rc), and the difference from the prediction is what gets coded.
#pragma once

#include <cstddef>

#include "NDefs.h"

namespace nraster {

// The prediction by selection value 1 to 7; halves are arithmetic shifts.
inline int LosslessJpegPredict(int predictor, int ra, int rb, int rc) {
  switch (predictor) {
    case 1:
      return ra;
    case 2:
      return rb;
    case 3:
      return rc;
    case 4:
      return ra + rb - rc;
    case 5:
      return ra + ((rb - rc) >> 1);
    case 6:
      return rb + ((ra - rc) >> 1);
    default:
      return (ra + rb) >> 1;
  }
}

// Calls visit(difference) for every sample of a plane of 8-bit samples, row
// by row. The first sample is predicted from the middle of the reduced
// range, the rest of the first row from the left, the first sample of each
// later row from above, every other sample by the predictor.
template <typename Visit>
void ForEachLosslessJpegDifference(const NByte* samples, std::size_t width, std::size_t height,
                                   int predictor, int pointTransform, Visit&& visit) {
  const auto at = [pointTransform](const NByte* row, std::size_t x) {
    return int{row[x]} >> pointTransform;
  };
  const NByte* row = samples;
  visit(at(row, 0) - (1 << (7 - pointTransform)));
  for (std::size_t x = 1; x < width; ++x) visit(at(row, x) - at(row, x - 1));
  for (std::size_t y = 1; y < height; ++y) {
    const NByte* above = row;
    row += width;
    visit(at(row, 0) - at(above, 0));
    for (std::size_t x = 1; x < width; ++x) {
      visit(at(row, x) -
            LosslessJpegPredict(predictor, at(row, x - 1), at(above, x), at(above, x - 1)));
    }
  }
}

}  // namespace nraster
