// Separable smoothing of an 8-bit image with a normalised odd kernel: a
// horizontal then a vertical pass inside, and the renormalised 2-D sum near
// the border where the kernel hangs over the edge.
#include <algorithm>

#include "iris/edges/EdgeMap.h"

namespace nee {

namespace {

// Near the border only the kernel taps inside the image count, and their
// weights are renormalised.
float ClippedSum(const NeeImage& image, NInt x, NInt y, const float* kernel, NInt half) {
  double sum = 0;
  double weight = 0;
  for (NInt j = -half; j <= half; ++j) {
    for (NInt i = -half; i <= half; ++i) {
      if (!image.Contains(x + i, y + j)) continue;
      const double w = double{kernel[i + half]} * kernel[j + half];
      sum += w * image.At(x + i, y + j);
      weight += w;
    }
  }
  return static_cast<float>(sum / weight);
}

}  // namespace

NResult NeeGaussianSmooth(const NeeImage& image, float* output, const float* kernel,
                          NInt length) {
  const NInt half = length / 2;
  const NInt width = image.width;
  const NInt height = image.height;
  nfeatures::Scratch<float> across;
  N_CHECK(nfeatures::AllocateScratch(image.PixelCount(), across, true));
  const auto at = [width](NInt x, NInt y) { return static_cast<std::size_t>(y) * width + x; };
  for (NInt y = 0; y < height; ++y) {
    for (NInt x = half; x < width - half; ++x) {
      float sum = 0;
      for (NInt i = -half; i <= half; ++i) sum += kernel[i + half] * image.At(x + i, y);
      across[at(x, y)] = sum;
    }
  }
  for (NInt y = 0; y < height; ++y) {
    const bool rowInside = y >= half && y < height - half;
    for (NInt x = 0; x < width; ++x) {
      if (!rowInside || x < half || x >= width - half) {
        output[at(x, y)] = ClippedSum(image, x, y, kernel, half);
        continue;
      }
      float sum = 0;
      for (NInt j = -half; j <= half; ++j) sum += kernel[j + half] * across[at(x, y + j)];
      output[at(x, y)] = sum;
    }
  }
  return N_OK;
}

}  // namespace nee
