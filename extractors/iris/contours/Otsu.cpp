// The Otsu split of the edge strengths, with the upper class weighted by the
// cube of its share: edges are a small part of an eye image.
#include <algorithm>
#include <cmath>

#include "nbase/NCheck.h"
#include "common/ScratchBlock.h"
#include "iris/contours/ContourFit.h"

namespace nee {

// Splits the map's inner values into a lower and an upper class by scoring each cut of a
// histogram. One pass finds the range, a second fills the bins, and running sums then give both
// class means at each cut without rescanning. The outputs are written only on success; too small
// an area, a flat map or too few bins fail first.
NResult NeeOtsuThreshold(const float* map, NInt width, NInt height, NInt margin, float* threshold,
                         float* separation) {
  const NInt first = margin + 1;
  const NInt lastX = width - 1 - first;
  const NInt lastY = height - 1 - first;
  if (lastX < first || lastY < first) return nbase::Fail(N_E_FAILED);
  float low = map[static_cast<std::size_t>(first) * width + first];
  float high = low;
  for (NInt y = first; y <= lastY; ++y) {
    for (NInt x = first; x <= lastX; ++x) {
      low = std::min(low, map[static_cast<std::size_t>(y) * width + x]);
      high = std::max(high, map[static_cast<std::size_t>(y) * width + x]);
    }
  }
  if (!(high > low)) return nbase::Fail(N_E_FAILED);
  const double total = static_cast<double>(lastX - first + 1) * (lastY - first + 1);
  // About the square root of the sample count: 284 x 204 samples give 241 bins.
  const auto bins = static_cast<NInt>(std::sqrt(total) + 0.5);
  if (bins < 2) return nbase::Fail(N_E_FAILED);
  nfeatures::Scratch<double> histogram;
  N_CHECK(nfeatures::AllocateScratch(static_cast<NULong>(bins), histogram, true));
  for (NInt y = first; y <= lastY; ++y) {
    for (NInt x = first; x <= lastX; ++x) {
      const double v = map[static_cast<std::size_t>(y) * width + x];
      // Rounds to the nearest bin, so low lands in bin 0 and high in the last one.
      histogram[static_cast<NInt>(0.5 + (bins - 1) * (v - low) / (high - low))] += 1;
    }
  }
  double allWeighted = 0;
  for (NInt b = 0; b < bins; ++b) allWeighted += b * histogram[b];
  double lowerCount = 0;
  double lowerWeighted = 0;
  double bestScore = 0;
  NInt best = -1;
  double bestSeparation = 0;
  // Bins 0 to j form the lower class; stopping at bins - 2 leaves the upper one at least the last
  // bin.
  for (NInt j = 0; j <= bins - 2; ++j) {
    lowerCount += histogram[j];
    lowerWeighted += j * histogram[j];
    const double w0 = lowerCount / total;
    const double w1 = 1 - w0;
    // A share below half a sample means an empty class; a midpoint then replaces the mean and
    // avoids dividing by 0.
    const double mu0 = w0 > 0.5 / total ? lowerWeighted / lowerCount : j / 2.0;
    const double mu1 = w1 > 0.5 / total ? (allWeighted - lowerWeighted) / (total - lowerCount)
                                        : j + (bins - j) / 2.0;
    if (!(mu0 < mu1)) continue;
    const double gap = (mu1 - mu0) * (mu1 - mu0);
    // The cube strongly disfavours a small upper class: at equal gaps, shares of 0.5 and 0.5 score
    // 0.0625, but 0.9 and 0.1 only 0.0009.
    const double score = w0 * w1 * w1 * w1 * gap;
    if (best < 0 || score > bestScore) {
      best = j;
      bestScore = score;
      bestSeparation = std::sqrt(w0 * w1 * gap);
    }
  }
  // The threshold lies halfway between bins best and best + 1: with 241 bins over 0 to 24, best =
  // 59 gives 5.95.
  if (best < 0) return nbase::Fail(N_E_FAILED);
  *threshold = static_cast<float>(low + (best + 0.5) / (bins - 1) * (high - low));
  *separation = static_cast<float>(bestSeparation);
  return N_OK;
}

}  // namespace nee
