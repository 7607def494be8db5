// The generic cascade evaluator over every window of a 640 x 480 frame: all
// scales from 24-pixel windows up by 2^(1/3) while a window fits, with the
// detector's borders of a third of each side, and a random model of 20
// stages sized like the upright face model (2061 weak classifiers).
// Reported in windows per second, two ways: with each stage's threshold set
// on this frame so that about half of the windows reaching it pass (windows
// leave at varying stages, as in a scan), and with every window running all
// 20 stages.
//
// No peer library evaluates this model format: a cascade of another library
// would run another model with other features and normalisation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "FrameScan.h"
#include "face/detect/cascade/CascadeClassifier.h"
#include "facetest/RandomCascade.h"

namespace {

const std::vector<NUInt> kUprightStageSizes = {1,  2,  4,   13,  24,  31,  23,  34,  45,  48,
                                               52, 72, 94, 107, 127, 176, 198, 245, 314, 451};

using facebench::Check;
using facebench::Frame;

// A classifier of the model over the frame.
struct Scanner : facebench::Scanner {
  Scanner(const facetest::CascadeModelData& model, const Frame& frame)
      : facebench::Scanner(frame, [&model](NleCascadeClassifier* c) { return model.BindTo(c); }) {}
};

// The first stages of a model.
facetest::CascadeModelData Prefix(const facetest::CascadeModelData& model, std::size_t stages) {
  facetest::CascadeModelData prefix = model;
  NUInt features = 0;
  for (std::size_t s = 0; s < stages; ++s) features += model.featureCounts[s];
  prefix.featureCounts.resize(stages);
  prefix.thresholds.resize(stages);
  prefix.totalErrors.resize(stages);
  prefix.calcFeatures.resize(features);
  prefix.hiddenFeatures.resize(features);
  prefix.totalErrors[0] += 102400;  // a ScoreDivisor of at least 1
  return prefix;
}

// The threshold that lets the share of sums nearest to half pass: sums that
// tie at the median all pass or all fail together.
NUInt HalvingThreshold(std::vector<NUInt>& sums) {
  std::sort(sums.begin(), sums.end());
  const std::size_t half = sums.size() / 2;
  const NUInt median = sums[half];
  const std::size_t aboveMedian =
      sums.end() - std::upper_bound(sums.begin(), sums.end(), median);
  const std::size_t fromMedian = sums.end() - std::lower_bound(sums.begin(), sums.end(), median);
  const bool passTheMedian = median > 0 && fromMedian - half < half - aboveMedian;
  return passTheMedian ? median - 1 : median;
}

// The windows a model passes, in scan order.
std::vector<NleDetection> Passed(const facetest::CascadeModelData& model, const Frame& frame) {
  Scanner scanner(model, frame);
  scanner.ScanAll();
  return {scanner.detected.Items, scanner.detected.Items + scanner.detected.Count};
}

// Sets each stage's threshold to the median of its sums over the windows that
// pass the stages before it. A window's sum at stage s is the growth of its
// score from the first s stages to the first s + 1 with threshold 0 there;
// windows whose sum is 0 drop out, and count as 0.
void SetMedianThresholds(facetest::CascadeModelData& model, const Frame& frame) {
  for (std::size_t s = 0; s < model.featureCounts.size(); ++s) {
    model.thresholds[s] = 0;
    std::vector<NUInt> sums;
    if (s == 0) {
      const facetest::CascadeModelData firstStage = Prefix(model, 1);
      Scanner first(firstStage, frame);
      first.ScanAll();
      for (NInt i = 0; i < first.detected.Count; ++i) sums.push_back(first.detected.Items[i].Score);
      sums.resize(static_cast<std::size_t>(first.WindowsPerScan()), 0);
    } else {
      const std::vector<NleDetection> after = Passed(Prefix(model, s + 1), frame);
      auto next = after.begin();
      for (const NleDetection& window : Passed(Prefix(model, s), frame)) {
        const bool kept = next != after.end() && next->X == window.X && next->Y == window.Y &&
                          next->Width == window.Width;
        sums.push_back(kept ? (next++)->Score - window.Score : 0);
      }
    }
    if (sums.empty()) return;
    model.thresholds[s] = HalvingThreshold(sums);
  }
}

facetest::CascadeModelData MakeModel(bool everyWindowPasses, const Frame& frame) {
  std::mt19937 rng(2061);
  facetest::RandomCascadeOptions options;
  options.stageSizes = kUprightStageSizes;
  options.maxSize = 8;
  options.wrappingIntervals = false;
  facetest::CascadeModelData model = facetest::MakeRandomCascade(rng, options);
  for (NleHiddenFeature& hidden : model.hiddenFeatures) {
    // Intervals around 0, where feature values gather, so that decisions
    // differ from window to window; as in trained models one leaf is 0.
    hidden.Width = rng() % 60;
    hidden.Low = -static_cast<NInt>(hidden.Width / 2) + static_cast<NInt>(rng() % 21) - 10;
    (rng() % 2 == 0 ? hidden.InsideValue : hidden.OutsideValue) = 0;
  }
  // Like the first weak classifier of a face model, the first stage rejects
  // only windows of almost no contrast between three stacked bands.
  model.calcFeatures[0] = {0, 30, 5, 7, {14, 3, 3, 3, 0, 0}, {}};
  model.hiddenFeatures[0] = {30, 8, 0, 1, 0, 5195338};
  if (!everyWindowPasses) {
    SetMedianThresholds(model, frame);
    return model;
  }
  for (NleHiddenFeature& hidden : model.hiddenFeatures) hidden.InsideValue = hidden.OutsideValue = 1;
  std::fill(model.thresholds.begin(), model.thresholds.end(), 0);
  return model;
}

void EvaluateEveryWindow(benchmark::State& state, bool everyWindowPasses) {
  const Frame frame;
  const facetest::CascadeModelData model = MakeModel(everyWindowPasses, frame);
  Scanner scanner(model, frame);
  for (auto _ : state) scanner.ScanAll();
  const double windows = scanner.WindowsPerScan();
  state.counters["windows"] = benchmark::Counter(windows * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.counters["windows_per_scan"] = windows;
  state.counters["passed_per_scan"] = scanner.detected.Count;
  state.counters["scales"] = scanner.classifier->ScaleCount;
}

BENCHMARK_CAPTURE(EvaluateEveryWindow, half_pass_each_stage, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EvaluateEveryWindow, all_20_stages, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
