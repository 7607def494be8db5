// Comparing our throughput with a peer library's in one benchmark run. Runs
// count the pixels they process. Unless the command line says otherwise,
// every benchmark runs five repetitions, and the repetitions of all
// benchmarks are interleaved in random order
// (--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true):
// the reporter keeps each benchmark's best repetition, the one the load of a
// shared machine disturbed least, and once all have run lists the pixel rate
// of every benchmark and, for each comparison, our time over the peer's.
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

// Prints every run as the console does and keeps the best rate by run name.
class PeerRatioReporter : public benchmark::ConsoleReporter {
 public:
  // `note` says where the two sides' work differs, when it does.
  struct Comparison {
    std::string title;
    std::string ours;
    std::string peer;
    std::string note = {};
  };

  void Compare(Comparison comparison) { comparisons_.push_back(std::move(comparison)); }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto counter = run.counters.find("pixels");
      if (run.run_type != Run::RT_Iteration || counter == run.counters.end()) continue;
      double& best = rates_[run.run_name.str()];
      best = std::max(best, counter->second.value / 1e6);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary() const {
    std::printf("\n%-44s %12s\n", "Benchmark (best repetition)", "Mpixel/s");
    for (const auto& [name, rate] : rates_) std::printf("%-44s %12.1f\n", name.c_str(), rate);
    std::printf("\nOur time / peer's time (best repetitions):\n");
    for (const Comparison& comparison : comparisons_) {
      const auto ours = rates_.find(comparison.ours);
      const auto peer = rates_.find(comparison.peer);
      if (ours == rates_.end() || peer == rates_.end()) continue;
      std::printf("  %-52s ours %8.1f Mpixel/s, peer %8.1f Mpixel/s, %5.2fx%s%s\n",
                  comparison.title.c_str(), ours->second, peer->second,
                  peer->second / ours->second, comparison.note.empty() ? "" : "  ",
                  comparison.note.c_str());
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
  // The defaults go first, so that the same flags on the command line win.
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> arguments(argv, argv + argc);
  arguments.insert(arguments.begin() + 1, {repetitions, interleaving});
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
