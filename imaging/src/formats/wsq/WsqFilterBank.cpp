// Both directions run one kind of filter: every output sample is a
// symmetric sum around its own position, with one set of taps at even
// positions and another at odd ones. The analysis applies the low-pass
// filter at even and the high-pass filter at odd positions and separates
// the two halves; the synthesis interleaves the halves again (low-pass
// samples at even positions) and applies the synthesis filters, which are
// the analysis filters crossed over and modulated by (-1)^k.
//
// Rows are filtered one at a time through a buffer that holds the row with
// its extensions. Columns are filtered a whole row at a time: each output
// row is summed from whole input rows, so that memory is read along rows,
// into a row that the placement frees for it (see WsqRowPlacement.h).
#include "formats/wsq/WsqFilterBank.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <vector>

#include "formats/wsq/WsqLineLayout.h"
#include "formats/wsq/WsqRowPlacement.h"

namespace nraster {

namespace {

// Half filters of the CDF 9/7 pair, centre first.
constexpr float kLowPass97[] = {0.852698679009403f, 0.377402855612654f, -0.110624404418423f,
                                -0.023849465019380f, 0.037828455506995f};
constexpr float kHighPass97[] = {0.788485616405664f, -0.418092273222212f, -0.040689417609558f,
                                 0.064538882628938f};
// The reach of the 9/7 pair, for which the filter loops are compiled with
// a fixed count.
constexpr int kReach97 = 4;
// Samples of a row summed together, few enough for the partial sums to stay
// in registers and the first level cache while every input row is added.
constexpr int kChunkWidth = 64;

struct PolyphaseTaps {
  std::array<float, kWsqMaxHalfFilter> even{};
  std::array<float, kWsqMaxHalfFilter> odd{};
  // The largest offset of a tap; taps past a filter's own end are 0.
  int reach = 0;

  const float* At(int position) const { return position % 2 == 0 ? even.data() : odd.data(); }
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

template <int FixedReach>
float SymmetricSum(const float* taps, const float* centre, int reach) {
  const int count = FixedReach >= 0 ? FixedReach : reach;
  float sum = taps[0] * centre[0];
  for (int k = 1; k <= count; ++k) sum += taps[k] * (centre[-k] + centre[k]);
  return sum;
}

// target[x] = tap(0, x) * rows(0)[x] + the sum over k from 1 to the reach of
// tap(k, x) * (rows(-k)[x] + rows(k)[x]), for x below a width that a full
// chunk fixes at compile time, which lets the compiler run the loops on
// vectors. Each sum is formed in the order SymmetricSum forms it, so both
// give the same bits.
template <int FixedWidth, typename Taps, typename Rows>
void SymmetricRowSum(Taps tap, int reach, Rows rows, float* __restrict target, int chunkWidth) {
  const int width = FixedWidth >= 0 ? FixedWidth : chunkWidth;
  const float* __restrict centre = rows(0);
  for (int x = 0; x < width; ++x) target[x] = tap(0, x) * centre[x];
  for (int k = 1; k <= reach; ++k) {
    const float* __restrict before = rows(-k);
    const float* __restrict after = rows(k);
    for (int x = 0; x < width; ++x) target[x] += tap(k, x) * (before[x] + after[x]);
  }
}

// Puts the halves of a line back in their interleaved order: low-pass
// samples at even positions, high-pass ones at odd positions.
void Interleave(const float* source, const WsqHalfLayout& layout, int n,
                float* __restrict samples) {
  const float* low = source + layout.lowStart;
  const float* high = source + layout.highStart;
  for (int i = 0; i < n / 2; ++i) {
    samples[2 * i] = low[i];
    samples[2 * i + 1] = high[i];
  }
  if (n % 2 != 0) samples[n - 1] = low[n / 2];
}

class FilterBank {
 public:
  FilterBank(std::span<float> image, int stride, const WsqTrees& trees, const PolyphaseTaps& taps)
      : image_(image),
        stride_(stride),
        taps_(taps),
        line_(static_cast<std::size_t>(LongestLine(trees)) + 2 * taps.reach),
        zeros_(static_cast<std::size_t>(trees.nodes[0].width)),
        chunkTaps_(static_cast<std::size_t>(taps.reach + 1) * kChunkWidth) {
    for (int k = 0; k <= taps.reach; ++k) {
      for (int x = 0; x < kChunkWidth; ++x) chunkTaps_[k * kChunkWidth + x] = taps.At(x)[k];
    }
  }

  void Analyse(const WsqTransformNode& node) {
    if (taps_.reach == kReach97) {
      AnalyseRows<kReach97>(node);
    } else {
      AnalyseRows<-1>(node);
    }
    AnalyseColumns(node);
    const auto copy = [&](int from, int to) { CopyRow(node, from, to); };
    placement_.MoveHome(copy, copy);
  }

  // The row filter runs as each output of the column filter moves home.
  void Synthesise(const WsqTransformNode& node) {
    SynthesiseColumns(node);
    const auto copy = [&](int from, int to) { CopyRow(node, from, to); };
    if (taps_.reach == kReach97) {
      placement_.MoveHome([&](int from, int to) { SynthesiseRow<kReach97>(node, from, to); }, copy);
    } else {
      placement_.MoveHome([&](int from, int to) { SynthesiseRow<-1>(node, from, to); }, copy);
    }
  }

 private:
  static int LongestLine(const WsqTrees& trees) {
    return std::max(trees.nodes[0].width, trees.nodes[0].height);
  }

  float* Row(const WsqTransformNode& node, int y) const {
    return image_.data() + static_cast<std::ptrdiff_t>(node.y + y) * stride_ + node.x;
  }

  // A row of the node or, past its last, a spare row as wide.
  float* PlacedRow(const WsqTransformNode& node, int row) {
    if (row < node.height) return Row(node, row);
    return spares_.data() + static_cast<std::ptrdiff_t>(row - node.height) * node.width;
  }

  void CopyRow(const WsqTransformNode& node, int from, int to) {
    if (from != to) std::copy_n(PlacedRow(node, from), node.width, PlacedRow(node, to));
  }

  // Fills the reach before and after the n samples of the line buffer.
  // Where parity must be kept (interleaved halves), the odd positions
  // around a line of one sample are 0.
  void ExtendLine(int n, bool keepParity) {
    float* samples = line_.data() + taps_.reach;
    const auto valueAt = [&](int i) {
      if (keepParity && n == 1 && i % 2 != 0) return 0.0f;
      return samples[WsqReflect(i, n)];
    };
    for (int k = 1; k <= taps_.reach; ++k) {
      samples[-k] = valueAt(-k);
      samples[n - 1 + k] = valueAt(n - 1 + k);
    }
  }

  template <int FixedReach>
  void AnalyseRows(const WsqTransformNode& node) {
    const int n = node.width;
    const WsqHalfLayout layout(n, node.swapX);
    float* samples = line_.data() + taps_.reach;
    for (int y = 0; y < node.height; ++y) {
      float* row = Row(node, y);
      std::copy_n(row, n, samples);
      ExtendLine(n, false);
      for (int p = 0; p < n; ++p) {
        row[layout.IndexOf(p)] = SymmetricSum<FixedReach>(taps_.At(p), samples + p, taps_.reach);
      }
    }
  }

  template <int FixedReach>
  void SynthesiseRow(const WsqTransformNode& node, int from, int to) {
    const int n = node.width;
    float* samples = line_.data() + taps_.reach;
    Interleave(PlacedRow(node, from), WsqHalfLayout(n, node.swapX), n, samples);
    ExtendLine(n, true);
    float* target = PlacedRow(node, to);
    const int reach = FixedReach >= 0 ? FixedReach : taps_.reach;
    const auto tap = [&](int k, int x) { return chunkTaps_[k * kChunkWidth + x]; };
    for (int left = 0; left < n; left += kChunkWidth) {
      const int width = std::min(kChunkWidth, n - left);
      const auto rows = [&](int k) -> const float* { return samples + left + k; };
      if (width == kChunkWidth) {
        SymmetricRowSum<kChunkWidth>(tap, reach, rows, target + left, width);
      } else {
        SymmetricRowSum<-1>(tap, reach, rows, target + left, width);
      }
    }
  }

  // Sums every output row p of the node's columns from whole input rows,
  // where input(p, k) is the row at offset k from p (negative for a row of
  // zeros), into the row that the placement gives it; home(p) is the row
  // where it belongs.
  template <typename Input, typename Home>
  void FilterColumns(const WsqTransformNode& node, Input input, Home home) {
    const int n = node.height;
    const int reach = taps_.reach;
    placement_.Plan(n, reach, input, home);
    const std::size_t spareSize = static_cast<std::size_t>(placement_.SpareCount()) * node.width;
    if (spares_.size() < spareSize) spares_.resize(spareSize);
    std::array<const float*, 2 * kWsqMaxHalfFilter - 1> inputs{};
    for (int p = 0; p < n; ++p) {
      for (int k = -reach; k <= reach; ++k) {
        const int row = input(p, k);
        inputs[k + reach] = row < 0 ? zeros_.data() : Row(node, row);
      }
      float* target = PlacedRow(node, placement_.Take(p));
      const float* taps = taps_.At(p);
      const auto tap = [&](int k, int) { return taps[k]; };
      for (int left = 0; left < node.width; left += kChunkWidth) {
        const int width = std::min(kChunkWidth, node.width - left);
        const auto rows = [&](int k) { return inputs[k + reach] + left; };
        if (width == kChunkWidth) {
          SymmetricRowSum<kChunkWidth>(tap, reach, rows, target + left, width);
        } else {
          SymmetricRowSum<-1>(tap, reach, rows, target + left, width);
        }
      }
      placement_.Release(p);
    }
  }

  void AnalyseColumns(const WsqTransformNode& node) {
    const int n = node.height;
    const WsqHalfLayout layout(n, node.swapY);
    FilterColumns(
        node, [&](int p, int k) { return WsqReflect(p + k, n); },
        [&](int p) { return layout.IndexOf(p); });
  }

  void SynthesiseColumns(const WsqTransformNode& node) {
    const int n = node.height;
    const WsqHalfLayout layout(n, node.swapY);
    FilterColumns(
        node,
        [&](int p, int k) {
          if (n == 1 && (p + k) % 2 != 0) return -1;
          return layout.IndexOf(WsqReflect(p + k, n));
        },
        [](int p) { return p; });
  }

  std::span<float> image_;
  const int stride_;
  const PolyphaseTaps taps_;
  // One row or column with its extensions.
  std::vector<float> line_;
  // A row of zeros as wide as the image, for the odd positions around a
  // column of one sample.
  std::vector<float> zeros_;
  // Where the column filter puts its outputs, and the spare rows it may
  // need for them.
  WsqRowPlacement placement_;
  std::vector<float> spares_;
  // The taps of every offset k for the positions of a chunk that starts at
  // an even position, kChunkWidth apart: the row filter's taps per lane.
  std::vector<float> chunkTaps_;
};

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
    FilterBank bank(image, stride, trees, AnalysisTaps(filters));
    for (const WsqTransformNode& node : trees.nodes) bank.Analyse(node);
    return CoderStatus::kOk;
  } catch (const std::bad_alloc&) {
    return CoderStatus::kOutOfMemory;
  }
}

CoderStatus WsqSynthesise(std::span<float> image, int stride, const WsqTrees& trees,
                          const WsqFilters& filters) noexcept {
  try {
    FilterBank bank(image, stride, trees, SynthesisTaps(filters));
    for (auto node = trees.nodes.rbegin(); node != trees.nodes.rend(); ++node) {
      bank.Synthesise(*node);
    }
    return CoderStatus::kOk;
  } catch (const std::bad_alloc&) {
    return CoderStatus::kOutOfMemory;
  }
}

}  // namespace nraster
