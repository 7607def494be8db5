/*
 * Runs photos through a face library and gathers what that cost and how well it went. Enrol builds
 * the gallery that Score compares probes with, so it must come first. Both extract through one
 * counting method, whose tallies of losses, times and eye errors grow over the object's life until
 * Summary turns them into averages.
 */
#include "LibraryRoad.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace faceroad {

namespace {

// The larger distance of a located eye from its label, in inter-eye
// distances of the labels.
double RelativeEyeError(const NleDetectionDetails& found, const EyePair& label) {
  // The labelled eyes must lie apart, since their distance divides: with labels 60 pixels apart,
  // eyes off by 3 and 6 pixels give 0.1.
  const double iod = std::hypot(label.rightX - label.leftX, label.rightY - label.leftY);
  const double left =
      std::hypot(found.LeftEyeCenter.X - label.leftX, found.LeftEyeCenter.Y - label.leftY);
  const double right =
      std::hypot(found.RightEyeCenter.X - label.rightX, found.RightEyeCenter.Y - label.rightY);
  return std::max(left, right) / iod;
}

}  // namespace

LibraryRoad::LibraryRoad(std::string name, const LibrarySettings& settings,
                         std::optional<EyePair> labels)
    : name_(std::move(name)), faces_(settings), labels_(labels) {}

// Enrolment photos and probes are counted alike, and the times of a photo that gave no template
// are included too.
Extraction LibraryRoad::ExtractCounted(const FacePhoto& photo) {
  Extraction extraction = faces_.Extract(photo.path);
  ++extracted_;
  if (extraction.status != nleesTemplateCreated) ++lost_[extraction.status];
  total_.load += extraction.times.load;
  total_.detection += extraction.times.detection;
  total_.eyes += extraction.times.eyes;
  total_.coding += extraction.times.coding;
  // One pair of labels serves every photo, so it suits only photos whose eyes lie at the same
  // place.
  if (labels_ && extraction.details.FaceAvailable && extraction.details.EyesAvailable) {
    const double error = RelativeEyeError(extraction.details, *labels_);
    ++withEyes_;
    eyeError_ += error;
    eyesWithin10_ += error <= 0.1;
  }
  return extraction;
}

std::vector<bool> LibraryRoad::Enrol(const Gallery& gallery) {
  // Only the gallery starts over; the tallies carry on from earlier calls.
  gallery_.clear();
  std::vector<bool> enrolled;
  for (const std::vector<const FacePhoto*>& photos : gallery) {
    std::vector<StoredTemplate> templates;
    for (const FacePhoto* photo : photos) {
      Extraction extraction = ExtractCounted(*photo);
      if (!extraction.stored.empty()) templates.push_back(std::move(extraction.stored));
    }
    // An entry is added even when the merge gives nothing, so that gallery positions, scores and
    // the returned flags keep the caller's order of people.
    gallery_.push_back(faces_.Generalize(templates));
    enrolled.push_back(!gallery_.back().empty());
  }
  return enrolled;
}

std::vector<double> LibraryRoad::Score(const FacePhoto& probe) {
  const Extraction extraction = ExtractCounted(probe);
  // No scores means the probe gave no template; it still counts as extracted, but adds no
  // comparisons or matching time.
  if (extraction.stored.empty()) return {};
  const auto start = std::chrono::steady_clock::now();
  std::vector<double> scores = faces_.Identify(extraction.stored, gallery_);
  matchMilliseconds_ +=
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  comparisons_ += gallery_.size();
  return scores;
}

std::string LibraryRoad::Summary() const {
  // At least 1, so that a run without photos prints zeros instead of dividing by zero; the
  // comparisons below are guarded likewise.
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
  if (withEyes_ > 0) {
    std::snprintf(text, sizeof text,
                  "; located eyes off by %.3f inter-eye distances on average, %.1f%% within 0.1",
                  eyeError_ / withEyes_, 100.0 * eyesWithin10_ / withEyes_);
    summary += text;
  }
  return summary;
}

}  // namespace faceroad
