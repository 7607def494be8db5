// The library's road behind the measurement tool's interface: every
// photograph goes through LibraryFaces from its file, a person's enrolment
// templates are generalised into one, and a probe is identified over the
// stored gallery. Besides the scores it keeps what each step cost and where
// photographs were lost, and with labelled eyes how far off the eyes were
// that eye location found and that extraction places in the detected box.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "FaceRoad.h"
#include "libraryfaces/LibraryFaces.h"

namespace faceroad {

// Eyes against their labels, in inter-eye distances of the labels: the
// larger error of the two eyes, and the offset of their midpoint and the
// ratio of their distance, whose spreads (unlike a shift or scale shared by
// every photo) move the coded face from photo to photo.
struct EyeErrors {
  std::size_t count = 0;
  double sum = 0;
  std::size_t within10 = 0;
  // Sums of the midpoint offset, the distance ratio and their squares.
  double dx = 0, dy = 0, ratio = 0;
  double dx2 = 0, dy2 = 0, ratio2 = 0;
};

class LibraryRoad : public FaceRoad {
 public:
  // labels: the true eyes of every photograph of an aligned set, if known.
  LibraryRoad(std::string name, const LibrarySettings& settings,
              std::optional<EyePair> labels = std::nullopt);

  std::string Name() const override { return name_; }
  std::vector<bool> Enrol(const Gallery& gallery) override;
  std::vector<double> Score(const FacePhoto& probe) override;

  // One line each: the photographs extracted and those lost, by extraction
  // status, the mean milliseconds of each step and of one comparison, and
  // the eye errors.
  std::string Summary() const;

 private:
  Extraction ExtractCounted(const FacePhoto& photo);

  std::string name_;
  LibraryFaces faces_;
  std::optional<EyePair> labels_;
  std::vector<StoredTemplate> gallery_;

  std::size_t extracted_ = 0;
  // Photos without a template by extraction status.
  std::map<NleExtractionStatus, std::size_t> lost_;
  StageTimes total_;
  // Against the labels: the eyes that eye location found, and those that
  // extraction places in the detected box.
  EyeErrors located_;
  EyeErrors box_;
  std::size_t comparisons_ = 0;
  double matchMilliseconds_ = 0;
};

}  // namespace faceroad
