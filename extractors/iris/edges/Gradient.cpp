// The smoothed image's gradient (magnitude, orientation, direction and the
// two differences) and the normalisation of its magnitudes.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "iris/edges/EdgeMap.h"

namespace nee {

namespace {

// Sigma 5 would need a 31-tap kernel; six box means of radius 2 come close
// to it at a fraction of the cost.
constexpr NInt kBoxKernelLength = 31;
constexpr NInt kBoxPasses = 6;
// Radius 2 gives a window 5 pixels wide, so each pass adds a variance of (25 - 1) / 12 = 2 along
// each axis.
constexpr NInt kBoxRadius = 2;

NResult SmoothWithBoxes(const NeeImage& image, float* smoothed) {
  const std::size_t count = image.PixelCount();
  nfeatures::Scratch<float> scratch;
  N_CHECK(nfeatures::AllocateScratch(count, scratch));
  // The passes alternate so that the sixth ends in smoothed.
  float* maps[2] = {scratch.get(), smoothed};
  // Widened to float once, so the means keep their fractions from one pass to the next.
  for (std::size_t i = 0; i < count; ++i) maps[0][i] = image.pixels[i];
  for (NInt pass = 0; pass < kBoxPasses; ++pass) {
    N_CHECK(NeeBoxMean(kBoxRadius, image.width, image.height, maps[pass % 2],
                       maps[(pass + 1) % 2]));
  }
  return N_OK;
}

NResult SmoothWithKernel(const NeeImage& image, float sigma, NInt half, float* smoothed) {
  std::vector<float> kernel(static_cast<std::size_t>(2 * half + 1));
  double sum = 0;
  for (NInt i = -half; i <= half; ++i) {
    // The divisor is sigma squared, not twice that: the weight falls to 1/e, about 0.37 of the
    // middle tap, at i = sigma.
    kernel[i + half] = static_cast<float>(std::exp(-static_cast<double>(i) * i / (double{sigma} * sigma)));
    sum += kernel[i + half];
  }
  // Taps that sum to 1 leave a flat area at its own grey level.
  for (float& k : kernel) k = static_cast<float>(k / sum);
  return NeeGaussianSmooth(image, smoothed, kernel.data(), static_cast<NInt>(kernel.size()));
}

}  // namespace

NResult NeeGradient(const NeeImage* image, float sigma, float* smoothed, float* magnitude,
                    float* orientation, float* gx, float* gy, float* direction) {
  if (image == nullptr || magnitude == nullptr || orientation == nullptr) {
    return nbase::Fail(N_E_ARGUMENT_NULL);
  }
  // Sigma 5 gives trunc(15.5) = 15 and so 31 taps, the box path. Any sigma from about 4.84 to 5.16
  // lands there too, and its exact value then has no effect.
  const NInt half = static_cast<NInt>(3 * sigma + 0.5F);
  if (2 * half + 1 == kBoxKernelLength) {
    N_CHECK(SmoothWithBoxes(*image, smoothed));
  } else {
    N_CHECK(SmoothWithKernel(*image, sigma, half, smoothed));
  }
  const NInt width = image->width;
  const std::size_t count = image->PixelCount();
  // The loop below skips the one-pixel border, so these zeros are what later steps read there.
  std::fill(magnitude, magnitude + count, 0.0F);
  std::fill(orientation, orientation + count, 0.0F);
  std::fill(gx, gx + count, 0.0F);
  constexpr float kPi = std::numbers::pi_v<float>;
  for (NInt y = 1; y < image->height - 1; ++y) {
    const float* above = smoothed + static_cast<std::size_t>(y - 1) * width;
    const float* row = above + width;
    const float* below = row + width;
    for (NInt x = 1; x < width - 1; ++x) {
      // Side neighbours weigh 1 and diagonal ones 0.5. A ramp rising by 1 per pixel to the right
      // gives 2 + 0.5 * (2 + 2) = 4; the scale does not matter once the magnitudes are normalised.
      const float dx = (row[x + 1] - row[x - 1]) +
                       0.5F * ((above[x + 1] - below[x - 1]) + (below[x + 1] - above[x - 1]));
      // gy and direction keep the caller's values here, which is why NeeBuildEdgeMap passes both
      // in zero-filled.
      if (dx == 0.0F) continue;
      const float dy = (below[x] - above[x]) +
                       0.5F * ((below[x + 1] - above[x - 1]) - (above[x + 1] - below[x - 1]));
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      const float angle = std::atan2(-dy, dx);
      magnitude[i] = std::sqrt(dx * dx + dy * dy);
      direction[i] = angle;
      // Opposite directions fold onto one axis: -45 degrees becomes 135. The result must stay
      // within 0..180, because NeeSuppressNonMaxima rounds it to an index into tables of 181
      // entries.
      orientation[i] = (angle < 0 ? angle + kPi : angle) * 180.0F / kPi;
      gx[i] = dx;
      gy[i] = dy;
    }
  }
  return N_OK;
}

void NeeNormalizeMagnitude(float* magnitude, const NeeImage& image, float exponent) {
  const std::size_t count = image.PixelCount();
  if (count == 0) return;
  const auto [low, high] = std::minmax_element(magnitude, magnitude + count);
  const float m = *low;
  const float range = *high - m;
  // A flat map has no edges: every value becomes 0 (the quotient would be NaN).
  if (range == 0.0F) {
    std::fill(magnitude, magnitude + count, 0.0F);
    return;
  }
  const float power = 1.0F / exponent;
  for (std::size_t i = 0; i < count; ++i) {
    // The quotient lies in 0..1 and so does its power, which the later 255 * m relies on to fit a
    // byte. Exponent 1.2 lifts weak edges: 0.1 becomes about 0.147.
    magnitude[i] = std::pow((magnitude[i] - m) / range, power);
  }
}

}  // namespace nee
