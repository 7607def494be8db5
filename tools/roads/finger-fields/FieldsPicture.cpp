/*
 * Turns a print and its computed fields into one colour picture. The unusable area is tinted at
 * the print's own size, where pixels and field entries share one index, and only then is the image
 * enlarged. Strokes and singular points are drawn last, with their coordinates scaled up, so that
 * they lie on top and keep smooth edges.
 */
#include "FieldsPicture.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

namespace fingerfields {

namespace {

// The picture is drawn at twice the print's size, so that strokes and marks
// stay readable over the ridges.
constexpr int kScale = 2;
// Counted in print pixels, while the two lengths below are in picture pixels: strokes start 24
// picture pixels apart and are 20 long, which keeps neighbours from touching.
constexpr int kStrokeSpacing = 12;
constexpr double kStrokeHalfLength = 5.0 * kScale;
constexpr double kCoreRayLength = 22.0 * kScale;

// OpenCV colours are in blue, green, red order, so this one is orange.
const cv::Scalar kStroke(0, 140, 255);
const cv::Scalar kUnusableTint(80, 40, 0);
const cv::Scalar kCore(0, 0, 255);
const cv::Scalar kDelta(0, 200, 0);
const cv::Scalar kDoubleCore(255, 0, 255);

void DrawStrokes(cv::Mat& picture, const PrintFields& fields) {
  // Starting half a step in puts the strokes at 6, 18, 30 and so on, away from the border.
  for (NUInt y = kStrokeSpacing / 2; y < fields.height; y += kStrokeSpacing) {
    for (NUInt x = kStrokeSpacing / 2; x < fields.width; x += kStrokeSpacing) {
      const NByte orientation = fields.orientations[std::size_t{y} * fields.width + x];
      if ((orientation & 0x80) != 0) continue;
      // 128 units make half a turn, as a ridge has no forward end. A value of 32 gives 45 degrees,
      // drawn falling to the right because y grows downwards.
      const double angle = orientation * CV_PI / 128.0;
      const cv::Point2d half(kStrokeHalfLength * std::cos(angle),
                             kStrokeHalfLength * std::sin(angle));
      const cv::Point2d centre(kScale * x, kScale * y);
      cv::line(picture, centre - half, centre + half, kStroke, 2, cv::LINE_AA);
    }
  }
}

void DrawSingularPoints(cv::Mat& picture, const PrintFields& fields) {
  for (const NFCore& core : fields.cores) {
    const cv::Point centre(kScale * core.X, kScale * core.Y);
    cv::circle(picture, centre, 7 * kScale, kCore, 3, cv::LINE_AA);
    // A core with a negative angle gets its circle but no ray. Here 256 units make a full turn, so
    // 64 points straight down.
    if (core.Angle >= 0) {
      const double angle = core.Angle * CV_PI / 128.0;
      const cv::Point2d ray(kCoreRayLength * std::cos(angle), kCoreRayLength * std::sin(angle));
      cv::line(picture, centre, cv::Point2d(centre) + ray, kCore, 3, cv::LINE_AA);
    }
  }
  for (const NFDelta& delta : fields.deltas) {
    const cv::Point centre(kScale * delta.X, kScale * delta.Y);
    const std::vector<cv::Point> triangle{centre + cv::Point(0, -8 * kScale),
                                          centre + cv::Point(-7 * kScale, 5 * kScale),
                                          centre + cv::Point(7 * kScale, 5 * kScale)};
    cv::polylines(picture, triangle, true, kDelta, 3, cv::LINE_AA);
  }
  // The square covers 7 print pixels on either side of the point and the point itself, 15 in all.
  for (const NFDoubleCore& doubleCore : fields.doubleCores)
    cv::rectangle(picture,
                  cv::Rect(kScale * (doubleCore.X - 7), kScale * (doubleCore.Y - 7), 15 * kScale,
                           15 * kScale),
                  kDoubleCore, 3);
}

}  // namespace

cv::Mat DrawFields(const cv::Mat& gray, const PrintFields& fields) {
  cv::Mat tinted;
  cv::cvtColor(gray, tinted, cv::COLOR_GRAY2BGR);
  for (NUInt y = 0; y < fields.height; ++y) {
    auto* row = tinted.ptr<cv::Vec3b>(static_cast<int>(y));
    for (NUInt x = 0; x < fields.width; ++x) {
      if ((fields.orientations[std::size_t{y} * fields.width + x] & 0x80) == 0) continue;
      // Halving first leaves room for the tint: white becomes 127 + 80 = 207 in blue, so no
      // channel overflows a byte.
      for (int c = 0; c < 3; ++c) row[x][c] = static_cast<uchar>(row[x][c] / 2 + kUnusableTint[c]);
    }
  }
  cv::Mat picture;
  // Nearest neighbour repeats each print pixel as a 2 by 2 block, so the ridges are not blurred.
  cv::resize(tinted, picture, cv::Size(), kScale, kScale, cv::INTER_NEAREST);
  DrawStrokes(picture, fields);
  DrawSingularPoints(picture, fields);
  return picture;
}

}  // namespace fingerfields
