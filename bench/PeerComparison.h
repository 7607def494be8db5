// Comparing our throughput with a peer library's in one benchmark run. Runs
// count the pixels they process; once all have run, the reporter lists the
// pixel rate of every benchmark (the fastest repetition when runs are
// repeated, which a shared machine disturbs least) and then ours against the
// peer's for each pair of runs named in a comparison. Run with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline void CountPixels(benchmark::State& state, double pixelsPerIteration) {
  state.counters["pixels"] = benchmark::Counter(
      pixelsPerIteration * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Prints every run as the console does and keeps the rates by run name.
class PeerRatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Comparison {
    std::string title;
    std::string ours;
    std::string peer;
  };

  void Compare(Comparison comparison) { comparisons_.push_back(std::move(comparison)); }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto counter = run.counters.find("pixels");
      if (run.run_type != Run::RT_Iteration || counter == run.counters.end()) continue;
      double& rate = rates_[run.run_name.str()];
      rate = std::max(rate, counter->second.value / 1e6);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary() const {
    std::printf("\n%-36s %12s\n", "Benchmark", "Mpixel/s");
    for (const auto& [name, rate] : rates_) std::printf("%-36s %12.1f\n", name.c_str(), rate);
    std::printf("\nOurs / peer:\n");
    for (const Comparison& comparison : comparisons_) {
      const auto ours = rates_.find(comparison.ours);
      const auto peer = rates_.find(comparison.peer);
      if (ours == rates_.end() || peer == rates_.end()) continue;
      std::printf("  %-48s ours %8.1f Mpixel/s, peer %8.1f Mpixel/s, ratio %.2f\n",
                  comparison.title.c_str(), ours->second, peer->second,
                  ours->second / peer->second);
    }
  }

 private:
  std::vector<Comparison> comparisons_;
  std::map<std::string, double> rates_;
};

// Runs the benchmarks that registerBenchmarks registers with the reporter's
// comparisons, then prints the summary. The result is main's.
template <typename Register>
int RunComparisons(int argc, char** argv, Register registerBenchmarks) {
  PeerRatioReporter reporter;
  registerBenchmarks(reporter);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
