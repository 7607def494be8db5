// One filter of the iris code over the strip, with its sign bits, its
// outlier mask and, for the wide filter, the half-resolution signs.
#include <cmath>

#include "common/ScratchBlock.h"
#include "iris/coding/IrisCode.h"

namespace nee {

namespace {

// Beyond this many standard deviations a response comes from a reflection,
// a lash or a boundary, not from iris texture.
constexpr double kOutlierDeviations = 3.5;

// The strip with kernel.columns / 2 wrapped columns before each row and the
// rest after it, so that the filter loop needs no modulo.
void WrapColumns(const NByte* strip, NInt width, NInt height, NInt columns, float* padded) {
  const NInt half = columns / 2;
  const NInt paddedWidth = width + columns;
  for (NInt j = 0; j < height; ++j) {
    const NByte* row = strip + static_cast<std::size_t>(j) * width;
    float* out = padded + static_cast<std::size_t>(j) * paddedWidth;
    for (NInt c = 0; c < paddedWidth; ++c) {
      const NInt source = ((c - half) % width + width) % width;
      out[c] = row[source];
    }
  }
}

}  // namespace

NResult NeeCodeFilter(NInt width, const NeeCodeKernel& kernel, NInt height, const NByte* strip,
                      NByte* stripMask, NByte* code, NByte* halfCode) {
  const NInt paddedWidth = width + kernel.columns;
  const NULong cells = NULong{static_cast<NUInt>(width)} * static_cast<NUInt>(height);
  nfeatures::Scratch<float> padded;
  nfeatures::Scratch<float> responses;
  const NULong paddedCells = NULong{static_cast<NUInt>(paddedWidth)} * static_cast<NUInt>(height);
  N_CHECK(nfeatures::AllocateScratch(paddedCells, padded));
  N_CHECK(nfeatures::AllocateScratch(cells, responses));
  WrapColumns(strip, width, height, kernel.columns, padded.get());

  double sum = 0;
  double sumOfSquares = 0;
  for (NInt j = 0; j < height; ++j) {
    for (NInt i = 0; i < width; ++i) {
      float response = 0;
      for (NInt r = 0; r < kNeeCodeKernelRows; ++r) {
        const NInt row = j - 3 + r;
        if (row < 0 || row >= height) continue;
        const float* source = padded.get() + static_cast<std::size_t>(row) * paddedWidth + i;
        const float* weights = kernel.weights + static_cast<std::size_t>(r) * kernel.columns;
        for (NInt k = 0; k < kernel.columns; ++k) response += weights[k] * source[k];
      }
      responses[static_cast<std::size_t>(j) * width + i] = response;
      sum += response;
      sumOfSquares += double{response} * response;
    }
  }
  const double mean = sum / static_cast<double>(cells);
  // Rounding can leave a flat strip's variance a hair below zero.
  const double variance = std::fmax(sumOfSquares / static_cast<double>(cells) - mean * mean, 0.0);
  const double deviation = std::sqrt(variance);
  const double limit = kOutlierDeviations * deviation;
  for (NULong k = 0; k < cells; ++k) {
    if (std::fabs(responses[k]) > limit) stripMask[k] = 255;
    code[2 * k] = responses[k] > 0 ? 0xFF : 0;
  }
  if (halfCode != nullptr) {
    for (NInt j = 0; j < height / 2; ++j) {
      const float* top = responses.get() + static_cast<std::size_t>(2 * j) * width;
      const float* bottom = top + width;
      for (NInt i = 0; i < width / 2; ++i) {
        const float block = top[2 * i] + top[2 * i + 1] + bottom[2 * i] + bottom[2 * i + 1];
        halfCode[static_cast<std::size_t>(j) * (width / 2) + i] = block > 0 ? 0xFF : 0;
      }
    }
  }
  return N_OK;
}

}  // namespace nee
