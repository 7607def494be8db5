/*
 * Runs photos through the library's extraction, merges each person's templates into one gallery
 * entry, and scores probes against those entries. Enrol and Score share one counted extraction
 * step, so the times, losses and eye errors that Summary reports cover gallery and probe photos
 * together. Enrol has to come first, since Score compares with the gallery it leaves behind.
 */
#include "LibraryRoad.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

namespace faceroad {

namespace {

double EyeDistance(const EyePair& eyes) {
  return std::hypot(eyes.rightX - eyes.leftX, eyes.rightY - eyes.leftY);
}

void AddEyeError(const EyePair& eyes, const EyePair& label, EyeErrors& errors) {
  const double iod = EyeDistance(label);
  const double left = std::hypot(eyes.leftX - label.leftX, eyes.leftY - label.leftY);
  const double right = std::hypot(eyes.rightX - label.rightX, eyes.rightY - label.rightY);
  // The worse of the two eyes decides, so one good eye cannot hide a bad one.
  const double error = std::max(left, right) / iod;
  const double dx = (eyes.leftX + eyes.rightX - label.leftX - label.rightX) / 2 / iod;
  const double dy = (eyes.leftY + eyes.rightY - label.leftY - label.rightY) / 2 / iod;
  const double ratio = EyeDistance(eyes) / iod;
  ++errors.count;
  errors.sum += error;
  errors.within10 += error <= 0.1;
  errors.dx += dx;
  errors.dy += dy;
  errors.ratio += ratio;
  errors.dx2 += dx * dx;
  errors.dy2 += dy * dy;
  errors.ratio2 += ratio * ratio;
}

// Mean and standard deviation from a sum and a sum of squares.
std::pair<double, double> MeanAndSpread(double sum, double squares, std::size_t count) {
  // The count must not be zero. Rounding can push the variance of nearly equal values slightly
  // below zero, and the clamp keeps the square root from giving NaN.
  const double mean = sum / count;
  return {mean, std::sqrt(std::max(0.0, squares / count - mean * mean))};
}

EyePair LocatedEyes(const NleDetectionDetails& details) {
  return {
      static_cast<double>(details.LeftEyeCenter.X), static_cast<double>(details.LeftEyeCenter.Y),
      static_cast<double>(details.RightEyeCenter.X), static_cast<double>(details.RightEyeCenter.Y)};
}

// Where extraction puts the eyes when it does not use the located ones: a
// quarter of the box's width either side of its centre and a quarter of its
// height above, turned with the box's roll.
EyePair BoxEyes(const NleFace& face) {
  // Roll is in degrees, while cos and sin take radians.
  const double angle = face.Roll * std::numbers::pi / 180;
  const double c = std::cos(angle), s = std::sin(angle);
  const double cx = face.X + face.Width / 2.0, cy = face.Y + face.Height / 2.0;
  // Image y grows downwards, so the negative dy lies above the centre. A box at (100,50) of 80 x
  // 120 has its centre at (140,110), dx 20 and dy -30, which without roll puts the eyes at
  // (120,80) and (160,80).
  const double dx = face.Width / 4.0, dy = -face.Height / 4.0;
  return {cx - dx * c - dy * s, cy - dx * s + dy * c, cx + dx * c - dy * s, cy + dx * s + dy * c};
}

}  // namespace

LibraryRoad::LibraryRoad(std::string name, const LibrarySettings& settings,
                         std::optional<EyePair> labels)
    : name_(std::move(name)), faces_(settings), labels_(labels) {}

// Every extraction goes through here so that the counts and times stay complete; photos that yield
// no template add their times too.
Extraction LibraryRoad::ExtractCounted(const FacePhoto& photo) {
  Extraction extraction = faces_.Extract(photo.path);
  ++extracted_;
  if (extraction.status != nleesTemplateCreated) ++lost_[extraction.status];
  total_.load += extraction.times.load;
  total_.detection += extraction.times.detection;
  total_.eyes += extraction.times.eyes;
  total_.coding += extraction.times.coding;
  // Both error sets are updated together, on photos with a face and eyes, so located and box eyes
  // are compared over the same photos.
  if (labels_ && extraction.details.FaceAvailable && extraction.details.EyesAvailable) {
    AddEyeError(LocatedEyes(extraction.details), *labels_, located_);
    AddEyeError(BoxEyes(extraction.details.Face), *labels_, box_);
  }
  return extraction;
}

std::vector<bool> LibraryRoad::Enrol(const Gallery& gallery) {
  // Enrolling again replaces the gallery, but the counters behind Summary keep growing.
  gallery_.clear();
  std::vector<bool> enrolled;
  for (const std::vector<const FacePhoto*>& photos : gallery) {
    std::vector<StoredTemplate> templates;
    for (const FacePhoto* photo : photos) {
      Extraction extraction = ExtractCounted(*photo);
      if (!extraction.stored.empty()) templates.push_back(std::move(extraction.stored));
    }
    // An entry is added even when no template came out, because positions in gallery_ are person
    // indices and skipping one would shift everyone after it.
    gallery_.push_back(faces_.Generalize(templates));
    enrolled.push_back(!gallery_.back().empty());
  }
  return enrolled;
}

std::vector<double> LibraryRoad::Score(const FacePhoto& probe) {
  const Extraction extraction = ExtractCounted(probe);
  // The empty result marks a failure to acquire; no matching time or comparison is counted for it.
  if (extraction.stored.empty()) return {};
  const auto start = std::chrono::steady_clock::now();
  std::vector<double> scores = faces_.Identify(extraction.stored, gallery_);
  matchMilliseconds_ +=
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // Entries of people who failed to enrol are included in this count.
  comparisons_ += gallery_.size();
  return scores;
}

std::string LibraryRoad::Summary() const {
  // At least 1, so a summary before any extraction prints zeros instead of dividing by zero.
  const double n = std::max<std::size_t>(extracted_, 1);
  std::string summary = name_ + ": " + std::to_string(extracted_) + " photos extracted, lost:";
  for (const auto& [status, count] : lost_) {
    summary += " " + std::to_string(count) + " with status " + std::to_string(status) + ",";
  }
  if (lost_.empty()) summary += " none;";
  char text[256];
  std::snprintf(text, sizeof text,
                " ms per photo: load %.2f, detection %.2f, eyes %.2f, coding %.2f; ms per "
                "comparison %.4f",
                total_.load / n, total_.detection / n, total_.eyes / n, total_.coding / n,
                matchMilliseconds_ / std::max<std::size_t>(comparisons_, 1));
  summary += text;
  for (const auto& [kind, errors] : {std::pair{"located", located_}, std::pair{"box", box_}}) {
    // Without labels, or without any photo where eyes were found, there is nothing to average, and
    // the means below would divide by zero.
    if (errors.count == 0) continue;
    const auto [dx, sdx] = MeanAndSpread(errors.dx, errors.dx2, errors.count);
    const auto [dy, sdy] = MeanAndSpread(errors.dy, errors.dy2, errors.count);
    const auto [ratio, sratio] = MeanAndSpread(errors.ratio, errors.ratio2, errors.count);
    std::snprintf(text, sizeof text,
                  "\n  %s eyes: off by %.3f inter-eye distances on average, %.1f%% within 0.1; "
                  "midpoint shifted by (%.3f +- %.3f, %.3f +- %.3f), distance scaled by %.3f +- "
                  "%.3f",
                  kind, errors.sum / errors.count, 100.0 * errors.within10 / errors.count, dx, sdx,
                  dy, sdy, ratio, sratio);
    summary += text;
  }
  return summary;
}

}  // namespace faceroad
