// The segmentation stage: circles, the test that they show an eye,
// contours, boundary points and the test that the two boundaries can be a
// pupil inside an iris.
#include <cmath>
#include <cstring>
#include <numbers>

#include "iris/circles/CircleSearch.h"
#include "iris/contours/ContourFit.h"
#include "iris/extract/Stages.h"
#include "iris/plausibility/EyeEvidence.h"

namespace nee {

namespace {

constexpr double kSmallestRadiusRatio = 1.05;
constexpr double kSmallestPupilRadius = 12;
constexpr double kThinnestRing = 16;

NInt RoundHalfAway(double value) {
  return static_cast<NInt>(value >= 0 ? value + 0.5 : value - 0.5);
}

float PointAngle(NInt k) {
  return static_cast<float>(k) * std::numbers::pi_v<float> / 16;
}

// Points of one contour of the model; returns the mean radius.
double ContourPoints(const float* model, NInt contour, NeeBoundaryPoint* points) {
  const NeeStretch stretch = NeeStretchOf(model);
  double radiusSum = 0;
  for (NInt k = 0; k < NEE_BOUNDARY_POINT_COUNT; ++k) {
    const float theta = PointAngle(k);
    const double r = NeeFourierRadius(model + contour, theta);
    radiusSum += r;
    double dx = r * std::cos(theta);
    double dy = -r * std::sin(theta);
    NeeStretchOffset(stretch, &dx, &dy);
    points[k] = {RoundHalfAway(model[kNeeCentreX] + dx), RoundHalfAway(model[kNeeCentreY] + dy)};
  }
  return radiusSum / NEE_BOUNDARY_POINT_COUNT;
}

// Points of one circle block; returns its radius.
double CirclePoints(const NERecordBox& box, NeeBoundaryPoint* points) {
  const double r = box.Width / 2.0;
  const double cx = box.Left + r;
  const double cy = box.Top + r;
  for (NInt k = 0; k < NEE_BOUNDARY_POINT_COUNT; ++k) {
    const float theta = PointAngle(k);
    points[k] = {RoundHalfAway(cx + r * std::cos(theta)), RoundHalfAway(cy - r * std::sin(theta))};
  }
  return r;
}

}  // namespace

NResult NeeSegmentStage(const NEExtractor& extractor, const nfeatures::GrayRaster& image,
                        const NeeImage& work, NERecord* record, NeeSegmentationDetails* details) {
  std::memset(details, 0, sizeof(*details));
  N_CHECK(NeeSegment(image, record, extractor.Segment));
  if (!record->FirstBoxPresent || !record->SecondBoxPresent) return N_OK;
  // Circles that show no eye on the input leave both boundaries unavailable,
  // before the contour fit spends its time on them.
  if (!NeeRecordCirclesShowAnEye(image, *record)) return N_OK;
  details->InnerBoundaryAvailable = 1;
  details->OuterBoundaryAvailable = 1;
  double inner = 0;
  double outer = 0;
  if (extractor.Segment.UseSnakes) {
    N_CHECK(NeeFitContours(work, record));
    inner = ContourPoints(record->ExtraBlock, kNeeInnerContour, details->InnerBoundary);
    outer = ContourPoints(record->ExtraBlock, kNeeOuterContour, details->OuterBoundary);
  } else {
    inner = CirclePoints(record->FirstBox, details->InnerBoundary);
    outer = CirclePoints(record->SecondBox, details->OuterBoundary);
  }
  if (outer / inner < kSmallestRadiusRatio || inner < kSmallestPupilRadius ||
      outer - inner < kThinnestRing) {
    details->InnerBoundaryAvailable = 0;
    details->OuterBoundaryAvailable = 0;
  }
  return N_OK;
}

}  // namespace nee
