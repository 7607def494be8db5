#include "TensorPeer.h"

#include <opencv2/imgproc.hpp>

namespace fingerfields {

void PeerOrientations(const cv::Mat& gray, int halfWidth, TensorWork& work, cv::Mat& orientations,
                      cv::Mat& coherences) {
  cv::Sobel(gray, work.gx, CV_32F, 1, 0, 3);
  cv::Sobel(gray, work.gy, CV_32F, 0, 1, 3);
  cv::multiply(work.gx, work.gx, work.xx);
  cv::multiply(work.gy, work.gy, work.yy);
  cv::multiply(work.gx, work.gy, work.xy);
  const cv::Size window(2 * halfWidth + 1, 2 * halfWidth + 1);
  for (cv::Mat* product : {&work.xx, &work.yy, &work.xy})
    cv::boxFilter(*product, *product, -1, window, cv::Point(-1, -1), true, cv::BORDER_CONSTANT);

  // The doubled gradient angle, in radians from 0 to 2 pi.
  cv::subtract(work.xx, work.yy, work.difference);
  cv::multiply(work.xy, 2.0, work.twiceXy);
  cv::phase(work.difference, work.twiceXy, work.angle);
  // Ridge orientation = gradient angle + a quarter turn, 128 units a half
  // turn: the doubled angle times 64 / pi, plus 64.
  work.angle.convertTo(orientations, CV_8U, 64.0 / CV_PI, 64.0);
  cv::bitwise_and(orientations, cv::Scalar(127), orientations);

  cv::magnitude(work.difference, work.twiceXy, work.magnitude);
  cv::add(work.xx, work.yy, work.energy);
  cv::divide(work.magnitude, work.energy, coherences);
}

}  // namespace fingerfields
