/*
 * Builds the picture in two passes: first every output pixel is coloured from the source pixel it
 * falls in, then the minutiae are drawn on top so that neither print nor skeleton hides them. The
 * gray image, the orientation bytes and the skeleton are read at the same position, so the result
 * must come from a run on this same print at this same size.
 */
#include "finger-minutiae/MinutiaPicture.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

namespace fingerminutiae {

namespace {

constexpr int kScale = 2;
constexpr double kTurn = 2.0 * 3.14159265358979323846;

}  // namespace

cv::Mat MinutiaPicture(const cv::Mat& gray, const PrintMinutiae& result) {
  cv::Mat picture(gray.rows * kScale, gray.cols * kScale, CV_8UC3);
  for (int y = 0; y < picture.rows; ++y) {
    for (int x = 0; x < picture.cols; ++x) {
      // Index into the row-after-row vectors: in a print 100 wide, output pixel x 7, y 5 reads
      // source pixel x 3, y 2, index 203.
      const std::size_t i = static_cast<std::size_t>(y / kScale) * gray.cols + x / kScale;
      // Squeezes 0 .. 255 into 128 .. 255, so the darkest ridge is mid-gray and the marks stand
      // out.
      const int value = 128 + gray.at<std::uint8_t>(y / kScale, x / kScale) / 2;
      const bool usable = (result.binary.fields.orientations[i] & 0x80) == 0;
      cv::Vec3b colour(static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value),
                       static_cast<std::uint8_t>(value));
      // Channels are in blue, green, red order. A value of 200 becomes 255, 200, 150.
      if (!usable) colour = cv::Vec3b(static_cast<std::uint8_t>(std::min(255, value + 60)), colour[1],
                                      static_cast<std::uint8_t>(value * 3 / 4));
      // Comes after the tint, so a skeleton pixel is red inside and outside the usable area.
      if (result.skeleton[i] == 0) colour = cv::Vec3b(20, 20, 200);
      picture.at<cv::Vec3b>(y, x) = colour;
    }
  }
  for (const NFMinutia& m : result.minutiae) {
    const cv::Point centre(m.X * kScale + kScale / 2, m.Y * kScale + kScale / 2);
    // A full turn is 256 units. Angle 64 is a quarter turn, which points down the picture because
    // y grows downwards.
    const double angle = m.Angle * kTurn / 256.0;
    const cv::Point tip(centre.x + static_cast<int>(std::lround(14 * std::cos(angle))),
                        centre.y + static_cast<int>(std::lround(14 * std::sin(angle))));
    const cv::Scalar colour = m.Type == 1 ? cv::Scalar(40, 170, 0) : cv::Scalar(200, 0, 200);
    if (m.Type == 1) {
      cv::circle(picture, centre, 5, colour, 2);
    } else {
      cv::rectangle(picture, cv::Rect(centre.x - 5, centre.y - 5, 11, 11), colour, 2);
    }
    cv::line(picture, centre, tip, colour, 2);
  }
  return picture;
}

}  // namespace fingerminutiae
