#include "iris-road/HoughPeer.h"

#include <algorithm>
#include <cmath>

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
// The limbus centre sits within a few pixels of the pupil's (the pupil is
// seldom concentric); a tenth of the largest limbus radius allows for that.
constexpr double kLimbusCentreSlack = 0.1;

cv::Mat Blurred(const EyeImage& eye) {
  const cv::Mat image(eye.height, eye.width, CV_8UC1, const_cast<std::uint8_t*>(eye.pixels.data()));
  cv::Mat blurred;
  cv::medianBlur(image, blurred, kMedianSize);
  return blurred;
}

nee::NeeCircle ToCircle(const cv::Vec3f& circle, cv::Point offset = {}) {
  return {cvRound(circle[2]), cvRound(circle[1]) + offset.y, cvRound(circle[0]) + offset.x};
}

nee::NeeCircle Strongest(const cv::Mat& blurred, double canny, double votes, int from, int to) {
  std::vector<cv::Vec3f> circles;
  // One circle per eye: the minimum distance between centres is the image.
  cv::HoughCircles(blurred, circles, cv::HOUGH_GRADIENT, 1, blurred.rows, canny, votes, from, to);
  if (circles.empty()) return {};
  return ToCircle(circles[0]);
}

// The limbus in a window that holds every circle of the range centred near
// the pupil; candidates come strongest first, one per centre pixel.
nee::NeeCircle LimbusAround(const cv::Mat& blurred, const nee::NeeCircle& pupil, int from, int to) {
  const double slack = kLimbusCentreSlack * to;
  const int reach = to + static_cast<int>(std::ceil(slack));
  const cv::Rect window = cv::Rect(pupil.x - reach, pupil.y - reach, 2 * reach + 1, 2 * reach + 1) &
                          cv::Rect(0, 0, blurred.cols, blurred.rows);
  std::vector<cv::Vec3f> circles;
  cv::HoughCircles(blurred(window), circles, cv::HOUGH_GRADIENT, 1, 1, kLimbusCanny, kLimbusVotes,
                   std::max(from, pupil.r + 1), to);
  for (const cv::Vec3f& candidate : circles) {
    const nee::NeeCircle limbus = ToCircle(candidate, window.tl());
    if (std::hypot(limbus.x - pupil.x, limbus.y - pupil.y) <= slack) return limbus;
  }
  return {};
}

}  // namespace

PeerEye FindPeerCircles(const EyeImage& eye, int pupilFrom, int pupilTo, int limbusFrom,
                        int limbusTo) {
  const cv::Mat blurred = Blurred(eye);
  return {Strongest(blurred, kPupilCanny, kPupilVotes, pupilFrom, pupilTo),
          Strongest(blurred, kLimbusCanny, kLimbusVotes, limbusFrom, limbusTo)};
}

PeerEye FindPeerIris(const EyeImage& eye, int pupilFrom, int pupilTo, int limbusFrom,
                     int limbusTo) {
  const cv::Mat blurred = Blurred(eye);
  const nee::NeeCircle pupil = Strongest(blurred, kPupilCanny, kPupilVotes, pupilFrom, pupilTo);
  if (!pupil.Found()) return {};
  return {pupil, LimbusAround(blurred, pupil, limbusFrom, limbusTo)};
}
