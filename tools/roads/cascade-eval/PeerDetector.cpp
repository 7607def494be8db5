/*
 * Runs an OpenCV cascade, loaded from a file on construction, and returns its rectangles as
 * FaceBox values.
 */
#include "PeerDetector.h"

#include <stdexcept>

namespace cascadeeval {

PeerDetector::PeerDetector(const std::string& cascadeFile) {
  if (!classifier_.load(cascadeFile)) throw std::runtime_error("cannot load " + cascadeFile);
}

std::vector<FaceBox> PeerDetector::Detect(const cascadetrain::GrayImage& image) {
  // A header over the image's own pixels, which must be packed without row padding.
  const cv::Mat frame(image.height, image.width, CV_8UC1,
                      const_cast<std::uint8_t*>(image.pixels.data()));
  std::vector<cv::Rect> found;
  classifier_.detectMultiScale(frame, found, kScaleStep);
  std::vector<FaceBox> boxes;
  for (const cv::Rect& r : found) {
    // Support and score keep their defaults, 1 and 100.
    boxes.push_back({double(r.x), double(r.y), double(r.width), double(r.height), 0});
  }
  return boxes;
}

}  // namespace cascadeeval
