// Comparing our throughput with a peer library's in one benchmark run. Runs
// count the units they process (pixels, unless the run names another
// unit); once all have run, the reporter lists the rate of every benchmark
// and then ours against the peer's for each pair of runs named in a
// comparison. When runs are repeated (--benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true), the rate is the best one,
// from the shortest repetition, which is the most stable on a shared
// machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Ends the run when a step whose input is known to be good fails.
inline void Check(bool succeeded, const char* what) {
  if (!succeeded) {
    std::fprintf(stderr, "%s failed\n", what);
    std::abort();
  }
}

// The unit that runs count: the counter's name, and how the summary
// prints its rate.
struct RateUnit {
  const char* counter;
  const char* label;
  double divisor;
};

inline constexpr RateUnit kPixels = {"pixels", "Mpixel/s", 1e6};

inline void CountUnits(benchmark::State& state, const RateUnit& unit, double unitsPerIteration) {
  state.counters[unit.counter] = benchmark::Counter(
      unitsPerIteration * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

inline void CountPixels(benchmark::State& state, double pixelsPerIteration) {
  CountUnits(state, kPixels, pixelsPerIteration);
}

// Prints every run as the console does and keeps the best rates by run
// name.
class PeerRatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Comparison {
    std::string title;
    std::string ours;
    std::string peer;
  };

  explicit PeerRatioReporter(const RateUnit& unit = kPixels) : unit_(unit) {}

  void Compare(Comparison comparison) { comparisons_.push_back(std::move(comparison)); }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto counter = run.counters.find(unit_.counter);
      if (run.run_type != Run::RT_Iteration || counter == run.counters.end()) continue;
      double& best = rates_[run.run_name.str()];
      best = std::max(best, counter->second.value / unit_.divisor);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary() const {
    std::printf("\n%-48s %14s\n", "Benchmark", unit_.label);
    for (const auto& [name, rate] : rates_) std::printf("%-48s %14.1f\n", name.c_str(), rate);
    std::printf("\nOurs / peer:\n");
    for (const Comparison& comparison : comparisons_) {
      const auto ours = rates_.find(comparison.ours);
      const auto peer = rates_.find(comparison.peer);
      if (ours == rates_.end() || peer == rates_.end()) continue;
      std::printf("  %-48s ours %8.1f %s, peer %8.1f %s, ratio %.2f\n", comparison.title.c_str(),
                  ours->second, unit_.label, peer->second, unit_.label,
                  ours->second / peer->second);
    }
  }

 private:
  RateUnit unit_;
  std::vector<Comparison> comparisons_;
  std::map<std::string, double> rates_;
};

// Runs the benchmarks that registerBenchmarks registers with the reporter's
// comparisons, then prints the summary. The result is main's.
template <typename Register>
int RunComparisons(int argc, char** argv, Register registerBenchmarks,
                   const RateUnit& unit = kPixels) {
  PeerRatioReporter reporter(unit);
  registerBenchmarks(reporter);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
