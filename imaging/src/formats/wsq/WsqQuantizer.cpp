#include "formats/wsq/WsqQuantizer.h"

#include <algorithm>
#include <cmath>

namespace nraster {

namespace {

// Subbands whose variance stays below this carry too little to be coded.
constexpr double kMinCodedVariance = 1.01;
// Relative weights of the highest subbands, which the eye tolerates less
// well in one orientation than in the other.
constexpr double kHighBandWeights[] = {1.32, 1.08, 1.42, 1.08, 1.32, 1.42, 1.08, 1.08};
constexpr int kFirstWeightedBand = 52;
// A subband whose bin would be wider than this many standard deviations
// codes almost nothing and leaves the rate to the others.
constexpr double kMaxWidthInDeviations = 5.0;
constexpr double kZeroBinFactor = 1.2;
constexpr std::int16_t kLargestIndex = INT16_MAX;

// The share of the image's samples that each subband holds.
double AreaShare(int k) {
  if (k < 4) return 1.0 / 1024;
  if (k < 51) return 1.0 / 256;
  return 1.0 / 16;
}

double Weight(int k) {
  return k < kFirstWeightedBand ? 1.0 : kHighBandWeights[k - kFirstWeightedBand];
}

template <typename Sample>
Sample* At(std::span<Sample> image, int stride, int x, int y) {
  return image.data() + static_cast<std::ptrdiff_t>(y) * stride + x;
}

// Calls visit(k, sample) for every coefficient of the coded subbands, in
// coding order.
template <typename Sample, typename Visit>
void ForEachCoded(std::span<Sample> image, int stride, const WsqTrees& trees,
                  const WsqQuantization& widths, Visit visit) {
  for (int k = 0; k < kWsqCodedSubbandCount; ++k) {
    if (widths.binWidth[k] == 0.0f) continue;
    const WsqSubband& band = trees.subbands[k];
    for (int y = band.y; y < band.y + band.height; ++y) {
      Sample* row = At(image, stride, band.x, y);
      for (int x = 0; x < band.width; ++x) visit(k, row[x]);
    }
  }
}

double CentralVariance(std::span<const float> image, int stride, const WsqSubband& band) {
  const int left = band.x + band.width / 8;
  const int top = band.y + 9 * band.height / 32;
  const int width = 3 * band.width / 4;
  const int height = 7 * band.height / 16;
  const double n = static_cast<double>(width) * height;
  if (n <= 1) return 0;
  double sum = 0;
  double squares = 0;
  for (int y = top; y < top + height; ++y) {
    const float* row = At(image, stride, left, y);
    for (int x = 0; x < width; ++x) {
      sum += row[x];
      squares += double{row[x]} * row[x];
    }
  }
  return (squares - sum * sum / n) / (n - 1);
}

std::int16_t QuantizeOne(float c, float binWidth, float zeroBinWidth) {
  const float half = zeroBinWidth / 2;
  float index = 0;
  if (c > half) {
    index = (c - half) / binWidth + 1;
  } else if (c < -half) {
    index = (c + half) / binWidth - 1;
  }
  // Truncation toward zero, within the 16 bits an index is coded in.
  return static_cast<std::int16_t>(std::clamp(index, float{-kLargestIndex}, float{kLargestIndex}));
}

}  // namespace

WsqVariances WsqSubbandVariances(std::span<const float> image, int stride, const WsqTrees& trees) {
  WsqVariances variances{};
  for (int k = 0; k < kWsqCodedSubbandCount; ++k) {
    variances[k] = CentralVariance(image, stride, trees.subbands[k]);
  }
  return variances;
}

WsqQuantization WsqBinWidths(const WsqVariances& variances, float bitRate) {
  std::array<double, kWsqCodedSubbandCount> preliminary{};
  std::array<bool, kWsqCodedSubbandCount> inBudget{};
  int budgetCount = 0;
  for (int k = 0; k < kWsqCodedSubbandCount; ++k) {
    if (variances[k] < kMinCodedVariance) continue;
    preliminary[k] = k < 4 ? 1.0 : 10.0 / (Weight(k) * std::log(variances[k]));
    inBudget[k] = true;
    ++budgetCount;
  }
  WsqQuantization widths;
  widths.binCentre = kWsqBinCentreValue / 100.0f;
  if (budgetCount == 0) return widths;

  // q spreads the rate over the subbands of the budget; those that it
  // would leave (almost) uncoded are taken out and q is worked out again.
  const std::array<bool, kWsqCodedSubbandCount> coded = inBudget;
  double q = 0;
  while (budgetCount > 0) {
    double shares = 0;
    double logProduct = 0;
    for (int k = 0; k < kWsqCodedSubbandCount; ++k) {
      if (!inBudget[k]) continue;
      shares += AreaShare(k);
      logProduct += AreaShare(k) * std::log(std::sqrt(variances[k]) / preliminary[k]);
    }
    q = std::pow(2.0, bitRate / shares - 1) / 2.5 / std::exp(logProduct / shares);
    bool removed = false;
    for (int k = 0; k < kWsqCodedSubbandCount; ++k) {
      if (inBudget[k] && preliminary[k] / q >= kMaxWidthInDeviations * std::sqrt(variances[k])) {
        inBudget[k] = false;
        --budgetCount;
        removed = true;
      }
    }
    if (!removed) break;
  }
  for (int k = 0; k < kWsqCodedSubbandCount; ++k) {
    if (!coded[k]) continue;
    widths.binWidth[k] = static_cast<float>(preliminary[k] / q);
    widths.zeroBinWidth[k] = static_cast<float>(kZeroBinFactor * widths.binWidth[k]);
  }
  return widths;
}

std::size_t WsqCodedCount(const WsqQuantization& widths, const WsqTrees& trees, int first,
                          int last) {
  std::size_t count = 0;
  for (int k = first; k < last; ++k) {
    if (widths.binWidth[k] != 0.0f) count += trees.subbands[k].Area();
  }
  return count;
}

void WsqQuantize(std::span<const float> image, int stride, const WsqTrees& trees,
                 const WsqQuantization& widths, std::span<std::int16_t> values) {
  std::size_t next = 0;
  ForEachCoded(image, stride, trees, widths, [&](int k, float c) {
    values[next++] = QuantizeOne(c, widths.binWidth[k], widths.zeroBinWidth[k]);
  });
}

}  // namespace nraster
