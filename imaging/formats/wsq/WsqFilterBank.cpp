// Both directions run one line filter: every output sample is a symmetric
// sum around its own position, with one set of taps at even positions and
// another at odd ones. The analysis applies the low-pass filter at even and
// the high-pass filter at odd positions and then separates the two halves;
// the synthesis interleaves the halves again (low-pass samples at even
// positions) and applies the synthesis filters, which are the analysis
// filters crossed over and modulated by (-1)^k.
#include "WsqFilterBank.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace nraster {

namespace {

// Half filters of the CDF 9/7 pair, centre first.
constexpr float kLowPass97[] = {0.852698679009403f, 0.377402855612654f, -0.110624404418423f,
                                -0.023849465019380f, 0.037828455506995f};
constexpr float kHighPass97[] = {0.788485616405664f, -0.418092273222212f, -0.040689417609558f,
                                 0.064538882628938f};

struct PolyphaseTaps {
  std::array<float, kWsqMaxHalfFilter> even{};
  std::array<float, kWsqMaxHalfFilter> odd{};
  // The largest offset of a tap; taps past a filter's own end are 0.
  int reach = 0;
};

int ReachOf(const WsqFilters& filters) {
  return std::max(filters.lowPass.count, filters.highPass.count) - 1;
}

PolyphaseTaps AnalysisTaps(const WsqFilters& filters) {
  PolyphaseTaps taps;
  taps.reach = ReachOf(filters);
  std::copy_n(filters.lowPass.taps.begin(), filters.lowPass.count, taps.even.begin());
  std::copy_n(filters.highPass.taps.begin(), filters.highPass.count, taps.odd.begin());
  return taps;
}

// At an even output position, even offsets reach low-pass samples (the
// synthesis low-pass filter: the analysis high-pass one modulated) and odd
// offsets high-pass samples (the analysis low-pass filter modulated); at an
// odd position the other way round.
PolyphaseTaps SynthesisTaps(const WsqFilters& filters) {
  PolyphaseTaps taps;
  taps.reach = ReachOf(filters);
  const auto modulated = [](const WsqHalfFilter& filter, int k) {
    if (k >= filter.count) return 0.0f;
    return k % 2 == 0 ? filter.taps[k] : -filter.taps[k];
  };
  for (int k = 0; k <= taps.reach; ++k) {
    const float synthesisLow = modulated(filters.highPass, k);
    const float synthesisHigh = modulated(filters.lowPass, k);
    taps.even[k] = k % 2 == 0 ? synthesisLow : synthesisHigh;
    taps.odd[k] = k % 2 == 0 ? synthesisHigh : synthesisLow;
  }
  return taps;
}

// Position i of a line of n samples extended by whole-sample symmetry about
// its first and last sample, reflected as often as needed.
int Reflect(int i, int n) {
  if (n == 1) return 0;
  const int period = 2 * n - 2;
  i %= period;
  if (i < 0) i += period;
  return i < n ? i : period - i;
}

// Filters lines of up to a fixed length `step` floats apart in memory
// through two buffers: the line with its extensions, and the output.
class LineFilter {
 public:
  LineFilter(const PolyphaseTaps& taps, int longestLine)
      : taps_(taps),
        extended_(static_cast<std::size_t>(longestLine) + 2 * taps.reach),
        filtered_(static_cast<std::size_t>(longestLine)) {}

  void Analyse(float* line, std::ptrdiff_t step, int n, bool swap) {
    float* samples = extended_.data() + taps_.reach;
    for (int i = 0; i < n; ++i) samples[i] = line[i * step];
    Extend(n, false);
    Filter(n);
    const int lowCount = n - n / 2;
    const int highCount = n / 2;
    const int lowStart = swap ? highCount : 0;
    const int highStart = swap ? 0 : lowCount;
    for (int i = 0; i < lowCount; ++i) line[(lowStart + i) * step] = filtered_[2 * i];
    for (int i = 0; i < highCount; ++i) line[(highStart + i) * step] = filtered_[2 * i + 1];
  }

  void Synthesise(float* line, std::ptrdiff_t step, int n, bool swap) {
    float* samples = extended_.data() + taps_.reach;
    const int lowCount = n - n / 2;
    const int highCount = n / 2;
    const int lowStart = swap ? highCount : 0;
    const int highStart = swap ? 0 : lowCount;
    for (int i = 0; i < lowCount; ++i) samples[2 * i] = line[(lowStart + i) * step];
    for (int i = 0; i < highCount; ++i) samples[2 * i + 1] = line[(highStart + i) * step];
    Extend(n, true);
    Filter(n);
    for (int i = 0; i < n; ++i) line[i * step] = filtered_[i];
  }

 private:
  // Fills the reach before and after the n samples. Reflection keeps the
  // parity of a position except on a line of one sample; where it must be
  // kept (interleaved halves), odd positions of such a line are 0.
  void Extend(int n, bool keepParity) {
    float* samples = extended_.data() + taps_.reach;
    const auto valueAt = [&](int i) {
      if (keepParity && n == 1 && i % 2 != 0) return 0.0f;
      return samples[Reflect(i, n)];
    };
    for (int k = 1; k <= taps_.reach; ++k) {
      samples[-k] = valueAt(-k);
      samples[n - 1 + k] = valueAt(n - 1 + k);
    }
  }

  void Filter(int n) {
    const float* samples = extended_.data() + taps_.reach;
    for (int p = 0; p < n; ++p) {
      const float* taps = p % 2 == 0 ? taps_.even.data() : taps_.odd.data();
      float sum = taps[0] * samples[p];
      for (int k = 1; k <= taps_.reach; ++k) sum += taps[k] * (samples[p - k] + samples[p + k]);
      filtered_[p] = sum;
    }
  }

  const PolyphaseTaps taps_;
  std::vector<float> extended_;
  std::vector<float> filtered_;
};

int LongestLine(const WsqTrees& trees) {
  return std::max(trees.nodes[0].width, trees.nodes[0].height);
}

float* At(std::span<float> image, int stride, int x, int y) {
  return image.data() + static_cast<std::ptrdiff_t>(y) * stride + x;
}

void AnalyseNode(std::span<float> image, int stride, const WsqTransformNode& node,
                 LineFilter& filter) {
  for (int y = node.y; y < node.y + node.height; ++y) {
    filter.Analyse(At(image, stride, node.x, y), 1, node.width, node.swapX);
  }
  for (int x = node.x; x < node.x + node.width; ++x) {
    filter.Analyse(At(image, stride, x, node.y), stride, node.height, node.swapY);
  }
}

void SynthesiseNode(std::span<float> image, int stride, const WsqTransformNode& node,
                    LineFilter& filter) {
  for (int x = node.x; x < node.x + node.width; ++x) {
    filter.Synthesise(At(image, stride, x, node.y), stride, node.height, node.swapY);
  }
  for (int y = node.y; y < node.y + node.height; ++y) {
    filter.Synthesise(At(image, stride, node.x, y), 1, node.width, node.swapX);
  }
}

}  // namespace

WsqFilters WsqEncoderFilters() {
  WsqFilters filters;
  filters.lowPass.count = static_cast<int>(std::size(kLowPass97));
  std::copy(std::begin(kLowPass97), std::end(kLowPass97), filters.lowPass.taps.begin());
  filters.highPass.count = static_cast<int>(std::size(kHighPass97));
  std::copy(std::begin(kHighPass97), std::end(kHighPass97), filters.highPass.taps.begin());
  return filters;
}

CoderStatus WsqAnalyse(std::span<float> image, int stride, const WsqTrees& trees,
                       const WsqFilters& filters) noexcept {
  try {
    LineFilter filter(AnalysisTaps(filters), LongestLine(trees));
    for (const WsqTransformNode& node : trees.nodes) AnalyseNode(image, stride, node, filter);
    return CoderStatus::kOk;
  } catch (const std::bad_alloc&) {
    return CoderStatus::kOutOfMemory;
  }
}

CoderStatus WsqSynthesise(std::span<float> image, int stride, const WsqTrees& trees,
                          const WsqFilters& filters) noexcept {
  try {
    LineFilter filter(SynthesisTaps(filters), LongestLine(trees));
    for (auto node = trees.nodes.rbegin(); node != trees.nodes.rend(); ++node) {
      SynthesiseNode(image, stride, *node, filter);
    }
    return CoderStatus::kOk;
  } catch (const std::bad_alloc&) {
    return CoderStatus::kOutOfMemory;
  }
}

}  // namespace nraster
