/*
 * Draws found circles and contours over eye images and writes them as single pictures, as contact
 * sheets and as a table of coordinates. One running index, starting at 1, ties the three together:
 * it stands in the caption, the file name and the table row. The sheet is filled tile by tile
 * while the single pictures are written, and goes to disk when it is full or the images run out. A
 * separate helper picks which images of a set are drawn.
 */
#include "iris-road/Overlays.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <numeric>
#include <random>

#include <opencv2/imgproc.hpp>

#include "roadfigures/PictureFile.h"

namespace {

constexpr int kSheetColumns = 5;
constexpr int kSheetRows = 4;
// OpenCV takes colours as blue, green, red: ours are green, the peer's red, the contours cyan and
// the label yellow.
const cv::Scalar kOurs(0, 220, 0);
const cv::Scalar kPeer(0, 0, 255);
const cv::Scalar kContours(255, 255, 0);
const cv::Scalar kLabel(0, 255, 255);
const cv::Scalar kCaptionBand(0, 0, 0);

void Draw(cv::Mat& picture, const nee::NeeCircle& circle, const cv::Scalar& colour) {
  // A circle that was not found carries -1 as its radius, which cv::circle does not accept, so it
  // is skipped.
  if (circle.Found()) cv::circle(picture, {circle.x, circle.y}, circle.r, colour, 1, cv::LINE_AA);
}

// Samples the contour at evenly spaced angles and joins the points into a closed polygon. The
// contour argument is the offset of that contour's coefficients within the model; the centre and
// the stretch are read from the model as a whole.
void DrawContour(cv::Mat& picture, const float* model, NInt contour) {
  const nee::NeeStretch stretch = nee::NeeStretchOf(model);
  std::vector<cv::Point> points(nee::kNeeContourAngles);
  for (NInt k = 0; k < nee::kNeeContourAngles; ++k) {
    const float theta = static_cast<float>(2 * std::numbers::pi * k / nee::kNeeContourAngles);
    const double r = nee::NeeFourierRadius(model + contour, theta);
    double dx = r * std::cos(theta);
    // Image rows grow downwards, so the sine is negated: at a quarter turn dx is about 0 and dy is
    // -r, a point above the centre.
    double dy = -r * std::sin(theta);
    // The stretch changes the offset from the centre in place, so it has to come before the centre
    // is added.
    nee::NeeStretchOffset(stretch, &dx, &dy);
    points[k] = {cvRound(model[nee::kNeeCentreX] + dx), cvRound(model[nee::kNeeCentreY] + dy)};
  }
  cv::polylines(picture, points, true, kContours, 1, cv::LINE_AA);
}

// The caption in the picture's corner on a dark band of its own, readable
// over a bright frame as over a dark one.
void Caption(cv::Mat& picture, const std::string& text) {
  constexpr int kFont = cv::FONT_HERSHEY_SIMPLEX;
  constexpr double kScale = 0.5;
  constexpr int kMargin = 4;
  int baseline = 0;
  // The returned height stops at the baseline, and the part below it comes back separately. With a
  // height of 11 and a baseline of 5 the band is 11 + 5 + 8 = 24 high.
  const cv::Size size = cv::getTextSize(text, kFont, kScale, 1, &baseline);
  cv::rectangle(picture, {0, 0}, {size.width + 2 * kMargin, size.height + baseline + 2 * kMargin},
                kCaptionBand, cv::FILLED);
  // putText takes the left end of the baseline, not the top corner, so the text height is added to
  // the margin.
  cv::putText(picture, text, {kMargin, kMargin + size.height}, kFont, kScale, kLabel, 1,
              cv::LINE_AA);
}

cv::Mat Overlay(const JudgedEye& judged, int index) {
  const eyesets::EyeImage& eye = judged.eye;
  const cv::Mat gray(eye.height, eye.width, CV_8UC1, const_cast<std::uint8_t*>(eye.pixels.data()));
  cv::Mat picture;
  cv::cvtColor(gray, picture, cv::COLOR_GRAY2BGR);
  // Later strokes cover earlier ones: where the circles coincide ours hides the peer's, and the
  // contours lie on top of both.
  Draw(picture, judged.peer.pupil, kPeer);
  Draw(picture, judged.peer.limbus, kPeer);
  Draw(picture, judged.ours.pupil, kOurs);
  Draw(picture, judged.ours.iris, kOurs);
  if (judged.contours) {
    DrawContour(picture, judged.contours->data(), nee::kNeeInnerContour);
    DrawContour(picture, judged.contours->data(), nee::kNeeOuterContour);
  }
  const std::string caption = judged.caption.empty()
                                  ? std::filesystem::path(eye.path).stem().string()
                                  : judged.caption;
  Caption(picture, std::to_string(index) + " " + caption);
  return picture;
}

// A circle that was not found keeps its -1 values in the table, so each row has the same number of
// columns.
std::string Columns(const nee::NeeCircle& c) {
  return std::to_string(c.x) + "\t" + std::to_string(c.y) + "\t" + std::to_string(c.r);
}

}  // namespace

// Creates the folder if needed, then handles the images one at a time. With no images it leaves a
// table holding just the heading and writes no sheet.
void WriteOverlays(const std::string& dir, const std::vector<JudgedEye>& eyes) {
  std::filesystem::create_directories(dir);
  std::ofstream table(dir + "/circles.tsv");
  table << "index\tfile\tpupil_x\tpupil_y\tpupil_r\tiris_x\tiris_y\tiris_r"
           "\tpeer_pupil_x\tpeer_pupil_y\tpeer_pupil_r\tpeer_limbus_x\tpeer_limbus_y"
           "\tpeer_limbus_r\n";
  const int perSheet = kSheetColumns * kSheetRows;
  cv::Mat sheet;
  for (std::size_t i = 0; i < eyes.size(); ++i) {
    const JudgedEye& judged = eyes[i];
    const int index = static_cast<int>(i) + 1;
    cv::Mat picture = Overlay(judged, index);
    const std::string stem = std::filesystem::path(judged.eye.path).stem().string();
    roadfigures::WritePicture(dir + "/" + std::to_string(index) + "-" + stem + ".png", picture);
    const nee::NeeEyeCircles& ours = judged.ours;
    const irispeer::PeerEye& peer = judged.peer;
    table << index << "\t" << stem << "\t" << Columns(ours.pupil) << "\t" << Columns(ours.iris)
          << "\t" << Columns(peer.pupil) << "\t" << Columns(peer.limbus) << "\n";

    // With 20 tiles to a sheet, i = 27 gives slot 7: column 7 % 5 = 2, row 7 / 5 = 1, on sheet 27
    // / 20 + 1 = 2.
    const int slot = static_cast<int>(i) % perSheet;
    if (slot == 0) {
      // Each sheet starts as a new black image, so tiles left over on the last one stay black.
      sheet = cv::Mat(kSheetRows * picture.rows, kSheetColumns * picture.cols, CV_8UC3,
                      cv::Scalar(0, 0, 0));
    }
    // The sheet's tiles take the size of its first picture.
    const cv::Size tile(sheet.cols / kSheetColumns, sheet.rows / kSheetRows);
    // The single picture is already on disk at its own size, so resizing it here affects the sheet
    // alone. The copy below needs picture and tile to be equally large.
    if (picture.size() != tile) cv::resize(picture, picture, tile);
    picture.copyTo(sheet(cv::Rect((slot % kSheetColumns) * tile.width,
                                  (slot / kSheetColumns) * tile.height, tile.width, tile.height)));
    // The second condition writes a sheet that is only partly filled: 45 images make three sheets,
    // the last with 5 tiles.
    if (slot == perSheet - 1 || i + 1 == eyes.size()) {
      const int number = static_cast<int>(i) / perSheet + 1;
      roadfigures::WritePicture(
          dir + "/sheet-" + (number < 10 ? "0" : "") + std::to_string(number) + ".png", sheet);
    }
  }
}

// Shuffles all indices and keeps the first ones, so no image is drawn twice and a sample larger
// than the set yields the whole set. With the same count and seed a smaller sample is the start of
// a larger one. The indices come back in shuffled order, not sorted.
std::vector<std::size_t> SeededSample(std::size_t count, int sample, unsigned seed) {
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 random(seed);
  std::shuffle(order.begin(), order.end(), random);
  order.resize(std::min(order.size(), static_cast<std::size_t>(sample)));
  return order;
}
