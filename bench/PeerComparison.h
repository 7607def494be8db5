// Comparing our throughput with a peer library's in one benchmark run: runs
// count the pixels they process, and once all have run the reporter prints
// ours against the peer's for each pair of runs named in a comparison.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline void CountPixels(benchmark::State& state, double pixelsPerIteration) {
  state.counters["Mpixel/s"] =
      benchmark::Counter(pixelsPerIteration * static_cast<double>(state.iterations()) / 1e6,
                         benchmark::Counter::kIsRate);
}

// Prints every run as the console does and keeps Mpixel/s by run name.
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
      const auto counter = run.counters.find("Mpixel/s");
      if (counter != run.counters.end()) rates_[run.benchmark_name()] = counter->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\nOurs / peer, Mpixel/s:\n");
    for (const Comparison& comparison : comparisons_) {
      const auto ours = rates_.find(comparison.ours);
      const auto peer = rates_.find(comparison.peer);
      if (ours == rates_.end() || peer == rates_.end()) continue;
      std::printf("  %-44s ours %9.1f, peer %9.1f, ratio %.2f\n", comparison.title.c_str(),
                  ours->second, peer->second, ours->second / peer->second);
    }
  }

 private:
  std::vector<Comparison> comparisons_;
  std::map<std::string, double> rates_;
};

}  // namespace bench
