/*
 * Draws two sets of minutiae over an enlarged copy of a grey print, with a legend of their counts,
 * and hands the picture to the writer. It needs a PrintResult whose pixels were kept by RunPrint.
 */
#include "finger-road/MinutiaOverlay.h"

#include <opencv2/imgproc.hpp>

#include "roadfigures/PictureFile.h"

namespace {

constexpr int kScale = 2;
const cv::Scalar kOurs(0, 160, 0);
const cv::Scalar kPeer(0, 0, 220);

// Half a step puts the mark in the middle of the enlarged pixel: column 10 covers 20 and 21, and
// its mark lands at 21.
cv::Point Scaled(const fprintpeer::PeerMinutia& m) { return {m.x * kScale + kScale / 2, m.y * kScale + kScale / 2}; }

}  // namespace

bool WriteMinutiaOverlay(const std::string& path, const PrintResult& print) {
  if (print.pixels.empty()) return false;
  // The caller's pixels are the print as loaded: the peer read the same.
  const cv::Mat gray(print.height, print.width, CV_8UC1, const_cast<std::uint8_t*>(print.pixels.data()));
  cv::Mat picture;
  cv::resize(gray, picture, {}, kScale, kScale, cv::INTER_NEAREST);
  cv::cvtColor(picture, picture, cv::COLOR_GRAY2BGR);
  // Crosses go down first, so a circle at the same spot is drawn over its cross.
  for (const auto& m : print.peer) cv::drawMarker(picture, Scaled(m), kPeer, cv::MARKER_TILTED_CROSS, 12, 2);
  for (const auto& m : print.ours) cv::circle(picture, Scaled(m), 7, kOurs, 2, cv::LINE_AA);
  const std::string legend = "ours (circles) " + std::to_string(print.ours.size()) + ", peer (crosses) " +
                             std::to_string(print.peer.size());
  // The thick white pass below the thin black one gives the letters an outline that stays readable
  // on dark ridges.
  cv::putText(picture, legend, {8, 22}, cv::FONT_HERSHEY_SIMPLEX, 0.6, {255, 255, 255}, 4, cv::LINE_AA);
  cv::putText(picture, legend, {8, 22}, cv::FONT_HERSHEY_SIMPLEX, 0.6, {0, 0, 0}, 1, cv::LINE_AA);
  roadfigures::WritePicture(path, picture);
  return true;
}
