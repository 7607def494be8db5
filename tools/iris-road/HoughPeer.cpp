#include "HoughPeer.h"

#include <opencv2/imgproc.hpp>

namespace {

// A 5 x 5 median removes the eyelashes' and the noise's speckle without
// moving the boundaries.
constexpr int kMedianSize = 5;
// Canny's upper threshold and the accumulator threshold, at the settings the
// documentation's example starts from, lowered for the limbus, whose contrast
// is weaker than the pupil's.
constexpr double kPupilCanny = 100;
constexpr double kPupilVotes = 20;
constexpr double kLimbusCanny = 60;
constexpr double kLimbusVotes = 15;

NeeCircle Strongest(const cv::Mat& blurred, double canny, double votes, int from, int to) {
  std::vector<cv::Vec3f> circles;
  // One circle per eye: the minimum distance between centres is the image.
  cv::HoughCircles(blurred, circles, cv::HOUGH_GRADIENT, 1, blurred.rows, canny, votes, from, to);
  if (circles.empty()) return {};
  return {cvRound(circles[0][2]), cvRound(circles[0][1]), cvRound(circles[0][0])};
}

}  // namespace

PeerEye FindPeerCircles(const EyeImage& eye, int pupilFrom, int pupilTo, int limbusFrom,
                        int limbusTo) {
  const cv::Mat image(eye.height, eye.width, CV_8UC1, const_cast<std::uint8_t*>(eye.pixels.data()));
  cv::Mat blurred;
  cv::medianBlur(image, blurred, kMedianSize);
  return {Strongest(blurred, kPupilCanny, kPupilVotes, pupilFrom, pupilTo),
          Strongest(blurred, kLimbusCanny, kLimbusVotes, limbusFrom, limbusTo)};
}
