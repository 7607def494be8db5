// Gray levels along a fixed fan of rays from the pupil's centre, pooled and
// reduced to quantiles so that the illuminator's reflections in the pupil
// and lashes or a lid over part of it move no verdict.
#include "iris/plausibility/EyeEvidence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace nee {

namespace {

constexpr int kRays = 64;

// Where along a ray each region is read, as fractions of the pupil radius,
// of the ring's width beyond the pupil, and of the iris radius.
constexpr std::array kPupilFractions{0.35, 0.5, 0.65, 0.8};
constexpr std::array kRingFractions{0.15, 0.3, 0.45};
constexpr std::array kInsideRimFractions{0.75, 0.85};
constexpr std::array kOutsideRimFractions{1.15, 1.3};

// A rim ray must brighten by at least this many gray levels; sensor noise
// on a flat patch stays below it once a few pixels are averaged.
constexpr double kRimStep = 12;

// The pupil's spread is its median less its darkest tenth: reflections and
// a lid over part of it lie above the median and leave that alone.
constexpr double kPupilLowShare = 0.1;

// Thresholds of the verdict, in gray levels and as a share of rays. On the
// developer eyes the ring lies at least 58 levels above the pupil, the
// spread stays within 40 and the rim support above 0.68; noise, a face and
// a fingerprint miss at least one of them by a wide margin.
constexpr double kPupilBelowRing = 30;
constexpr double kWidestPupilSpread = 70;
constexpr double kSmallestRimSupport = 0.5;

struct Ray {
  double cx;
  double cy;
  double cosine;
  double sine;
};

// Gray levels found inside the picture, at most kRays per fraction.
template <std::size_t Fractions>
struct Samples {
  std::array<double, kRays * Fractions> values;
  int count = 0;
};

// Adds the pixels at the given radii along ray to samples (those inside the
// picture); returns their mean, -1 when none lies inside.
template <std::size_t N>
double ReadAlong(const nfeatures::GrayRaster& image, const Ray& ray, double scale, double offset,
                 const std::array<double, N>& fractions, Samples<N>* samples = nullptr) {
  double sum = 0;
  int count = 0;
  for (const double fraction : fractions) {
    const double r = offset + fraction * scale;
    const double x = std::floor(ray.cx + r * ray.cosine + 0.5);
    const double y = std::floor(ray.cy - r * ray.sine + 0.5);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
    const NByte level = image.Row(static_cast<NUInt>(y))[static_cast<NUInt>(x)];
    sum += level;
    ++count;
    if (samples != nullptr) samples->values[samples->count++] = level;
  }
  return count == 0 ? -1 : sum / count;
}

// The value a share of the way up the samples (reordered); -1 when there
// are none.
template <std::size_t N>
double Quantile(Samples<N>& samples, double share) {
  if (samples.count == 0) return -1;
  double* first = samples.values.data();
  double* at = first + static_cast<int>(share * (samples.count - 1) + 0.5);
  std::nth_element(first, at, first + samples.count);
  return *at;
}

NeeRound RoundOf(const NERecordBox& box) {
  const double r = box.Width / 2.0;
  return {box.Left + r, box.Top + r, r};
}

}  // namespace

NeeEyeEvidence NeeMeasureEye(const nfeatures::GrayRaster& image, const NeeRound& pupil,
                             const NeeRound& iris) {
  Samples<kPupilFractions.size()> pupilLevels;
  Samples<kRingFractions.size()> ringLevels;
  int rimRays = 0;
  int brighteningRims = 0;
  const double ringWidth = iris.r - pupil.r;
  for (int k = 0; k < kRays; ++k) {
    const double angle = 2 * std::numbers::pi * k / kRays;
    const Ray ray{pupil.x, pupil.y, std::cos(angle), std::sin(angle)};
    ReadAlong(image, ray, pupil.r, 0, kPupilFractions, &pupilLevels);
    ReadAlong(image, ray, ringWidth, pupil.r, kRingFractions, &ringLevels);
    const double inside = ReadAlong(image, ray, pupil.r, 0, kInsideRimFractions);
    const double outside = ReadAlong(image, ray, pupil.r, 0, kOutsideRimFractions);
    if (inside >= 0 && outside >= 0) {
      ++rimRays;
      if (outside - inside >= kRimStep) ++brighteningRims;
    }
  }
  const double pupilLevel = Quantile(pupilLevels, 0.5);
  const double pupilLow = Quantile(pupilLevels, kPupilLowShare);
  return {pupilLevel, pupilLevel - pupilLow, Quantile(ringLevels, 0.5),
          rimRays == 0 ? 0.0 : static_cast<double>(brighteningRims) / rimRays};
}

bool NeeLooksLikeAnEye(const NeeEyeEvidence& evidence) {
  if (evidence.pupil < 0 || evidence.ring < 0) return false;
  if (evidence.ring - evidence.pupil < kPupilBelowRing) return false;
  if (evidence.pupilSpread > kWidestPupilSpread) return false;
  return evidence.rimSupport >= kSmallestRimSupport;
}

bool NeeRecordCirclesShowAnEye(const nfeatures::GrayRaster& image, const NERecord& record) {
  return NeeLooksLikeAnEye(
      NeeMeasureEye(image, RoundOf(record.FirstBox), RoundOf(record.SecondBox)));
}

}  // namespace nee
