// The peer of the pixel orientation stage: the gradient structure tensor in
// floating point with OpenCV (Sobel gradients, box-filtered products, one
// thread), turned into the same orientation bytes and a coherence.
#pragma once

#include <opencv2/core.hpp>

namespace fingerfields {

// Work images kept between calls, so that a repeated call allocates
// nothing, as the stage's own scratch is sized once per call.
struct TensorWork {
  cv::Mat gx, gy, xx, yy, xy, difference, twiceXy, angle, magnitude, energy;
};

// gray: CV_8U. orientations: CV_8U, 0 .. 127 (0 along x, 64 along y);
// coherences: CV_32F, 0 .. 1. The window is 2 halfWidth + 1 pixels a side,
// padded with zeros and divided by its full area, as the stage does.
void PeerOrientations(const cv::Mat& gray, int halfWidth, TensorWork& work, cv::Mat& orientations,
                      cv::Mat& coherences);

}  // namespace fingerfields
