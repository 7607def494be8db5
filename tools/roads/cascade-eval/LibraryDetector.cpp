/*
 * Scans a gray image with one cascade and turns the accepted windows into face boxes. Detect
 * builds an integral image with borders, gives it to the classifier, runs each scale into one
 * detection list, then maps the windows back to image pixels and optionally merges near ones. The
 * classifier lives as long as the detector, but its integral image is set anew in each Detect, and
 * this has to come before the scales are evaluated.
 */
#include "LibraryDetector.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "cascade-trainer/DetectorHandles.h"
#include "NImage.h"
#include "NObject.h"

namespace cascadeeval {

namespace {

using cascadetrain::DetectionList;
using cascadetrain::IntegralHandle;

constexpr float kScaleStep = 1.25f;
constexpr float kLargestScale = 1000.0f;
// Zero borders of a third of the image let windows reach past its edges.
constexpr double kBorderShare = 0.33;

void RequireLibraryCall(NResult result, const char* what) {
  if (result < 0) throw std::runtime_error(std::string("the detector failed: ") + what);
}

// The face box of a window: the window's middle two thirds, in image pixels;
// its raw total becomes the score in 1024ths of a percent of the largest.
NleDetection WindowToBox(NleDetection d, NInt bx, NInt by, NUInt divisor) {
  // Adding half the divisor rounds to nearest: with a divisor of 1000, a total of 2500 becomes 3.
  d.Score = (d.Score + divisor / 2) / divisor;
  // Windows are placed in the bordered image, so taking the border off can leave negative
  // coordinates for those that start outside the photograph.
  d.X -= bx;
  d.Y -= by;
  // The position must move before the width shrinks, since both use the window's full size. A
  // width of 24 moves X by 27 / 6 = 4 and loses 25 / 3 = 8, leaving 16 with 4 on either side.
  d.X += (d.Width + 3) / 6;
  d.Y += (d.Height + 3) / 6;
  d.Width -= (d.Width + 1) / 3;
  d.Height -= (d.Height + 1) / 3;
  return d;
}

bool Near(const NleDetection& a, const NleDetection& b) {
  const double ratio = std::min(double(a.Width) / b.Width, double(b.Width) / a.Width);
  if (ratio < 0.6699999999999999) return false;
  const NInt margin = static_cast<NInt>(std::lround(0.33 * std::max(a.Width, b.Width)));
  return std::abs(a.X - b.X) <= margin && std::abs(a.Y - b.Y) <= margin;
}

// Groups the boxes by the transitive closure of Near and averages each group;
// a group scores as its best window.
std::vector<FaceBox> MergeNear(const std::vector<NleDetection>& boxes, double roll) {
  std::vector<std::size_t> group(boxes.size());
  std::iota(group.begin(), group.end(), 0);
  // Follows the links to the box that stands for the group, shortening the path on the way so that
  // later lookups take fewer steps.
  auto root = [&](std::size_t i) {
    while (group[i] != i) i = group[i] = group[group[i]];
    return i;
  };
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      // Boxes that are not near each other can still meet through a third: at width 24 the margin
      // is 8, so X of 0, 8 and 16 form one group.
      if (Near(boxes[i], boxes[j])) group[root(j)] = root(i);
    }
  }
  struct Sum {
    long long x = 0, y = 0, width = 0, height = 0, count = 0;
    NUInt score = 0;
  };
  // One slot for each box, but only those at a group's root are filled.
  std::vector<Sum> sums(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    Sum& sum = sums[root(i)];
    sum.x += boxes[i].X;
    sum.y += boxes[i].Y;
    sum.width += boxes[i].Width;
    sum.height += boxes[i].Height;
    sum.count += 1;
    sum.score = std::max(sum.score, boxes[i].Score);
  }
  std::vector<FaceBox> merged;
  for (const Sum& sum : sums) {
    // Slots of boxes that are not roots stay empty; skipping them also avoids a division by zero.
    if (sum.count == 0) continue;
    // The averages are whole-number divisions, so X of 10 and 13 gives 11. A score of 51200
    // becomes 50 percent.
    merged.push_back({double(sum.x / sum.count), double(sum.y / sum.count),
                      double(sum.width / sum.count), double(sum.height / sum.count), roll,
                      int(sum.count), sum.score / 1024.0});
  }
  return merged;
}

}  // namespace

LibraryDetector::LibraryDetector(const CascadeModel& model, bool merge) : merge_(merge) {
  RequireLibraryCall(
      NleCascadeClassifierCreate(&classifier_, nle::kCascadeWindowSize, nle::kCascadeWindowSize),
      "create");
  RequireLibraryCall(NleCascadeClassifierSetModel(
              classifier_, model.angle, nle::kCascadeWindowSize, nle::kCascadeWindowSize,
              model.featureCount, model.stageCount, model.featureCounts, model.thresholds,
              model.totalErrors, model.calcFeatures, model.hiddenFeatures, nullptr),
          "set model");
}

LibraryDetector::~LibraryDetector() { NleCascadeClassifierFree(classifier_); }

std::vector<FaceBox> LibraryDetector::Detect(const cascadetrain::GrayImage& image) {
  // Rounds to the nearest pixel: an image 320 wide gets 106 columns on each side.
  const NUInt bx = static_cast<NUInt>(std::floor(kBorderShare * image.width + 0.5));
  const NUInt by = static_cast<NUInt>(std::floor(kBorderShare * image.height + 0.5));
  HNImage wrapped = nullptr;
  RequireLibraryCall(NImageCreateWrapper(NPF_GRAY8, image.width, image.height, image.width, 0, 0,
                              const_cast<std::uint8_t*>(image.pixels.data()), NFalse, &wrapped),
          "wrap");
  IntegralHandle integral;
  const NResult computed = NleComputeIntegralImage(wrapped, bx, by, &integral.entries);
  // The wrapper is needed only to build the integral image, and goes before the check so that a
  // throw cannot leak it.
  NObjectFree(wrapped);
  RequireLibraryCall(computed, "integral image");
  // The integral image has one column and one row more than the bordered image: 320 + 2 * 106 + 1
  // = 533 columns.
  RequireLibraryCall(NleCascadeClassifierSetIntegral(classifier_, integral.entries, image.width + 2 * bx + 1,
                                          image.height + 2 * by + 1, bx, by, 1.0f, kScaleStep,
                                          kLargestScale),
          "scale tables");
  DetectionList detected;
  for (NInt k = classifier_->ScaleCount - 1; k >= 0; --k) {
    RequireLibraryCall(classifier_->Evaluate(classifier_, k, nullptr, &detected.list, nullptr), "scan");
  }
  std::vector<NleDetection> boxes;
  for (NInt i = 0; i < detected.list.Count; ++i) {
    boxes.push_back(
        WindowToBox(detected.list.Items[i], NInt(bx), NInt(by), classifier_->ScoreDivisor));
  }
  // The roll is the cascade's own angle, the same for each box, and not measured from the pixels.
  if (merge_) return MergeNear(boxes, classifier_->Angle);
  std::vector<FaceBox> windows;
  for (const NleDetection& d : boxes) {
    windows.push_back({double(d.X), double(d.Y), double(d.Width), double(d.Height),
                       double(classifier_->Angle), 1, d.Score / 1024.0});
  }
  return windows;
}

}  // namespace cascadeeval
