/*
 * Trains one recogniser on all gallery photos, with the person index as label, and turns its
 * distances into similarities by negating them. Enrol must run before Score, which sizes its
 * result by the people counted there.
 */
#include "LbphRoad.h"

#include <limits>

namespace faceroad {

LbphRoad::LbphRoad() : recogniser_(cv::face::LBPHFaceRecognizer::create()) {}

std::vector<bool> LbphRoad::Enrol(const Gallery& gallery) {
  std::vector<cv::Mat> images;
  std::vector<int> labels;
  for (std::size_t person = 0; person < gallery.size(); ++person) {
    for (const FacePhoto* photo : gallery[person]) {
      images.push_back(photo->pixels);
      labels.push_back(static_cast<int>(person));
    }
  }
  recogniser_->train(images, labels);
  people_ = gallery.size();
  std::vector<bool> enrolled(gallery.size());
  for (std::size_t person = 0; person < gallery.size(); ++person) {
    enrolled[person] = !gallery[person].empty();
  }
  return enrolled;
}

std::vector<double> LbphRoad::Score(const FacePhoto& probe) {
  const cv::Ptr<cv::face::StandardCollector> collector = cv::face::StandardCollector::create();
  recogniser_->predict(probe.pixels, collector);
  // People without a gallery photo have no label in the results and keep minus infinity, below any
  // real score. Distances of 40 and 65 become -40 and -65, so the nearer person ranks higher.
  std::vector<double> similarity(people_, -std::numeric_limits<double>::infinity());
  // Each label's smallest distance over its gallery photographs.
  for (const auto& [label, distance] : collector->getResultsMap()) similarity[label] = -distance;
  return similarity;
}

}  // namespace faceroad
