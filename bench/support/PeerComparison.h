// Comparing our throughput with a peer library's in one benchmark run. Runs
// count the units they process (pixels, unless the run names another unit). Unless the command line
// says otherwise, every benchmark runs five repetitions, and the repetitions of all benchmarks are
// interleaved in random order
// (--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true):
// the reporter keeps each benchmark's best repetition, the one the load of a
// shared machine disturbed least, and once all have run lists the pixel rate
// of every benchmark and, for each comparison, our time over the peer's.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Prints every run as the console does and keeps the fastest repetition of
// each benchmark by run name.
class PeerRatioReporter : public benchmark::ConsoleReporter {
 public:
  // `note` says where the two sides' work differs, when it does.
  struct Comparison {
    std::string title;
    std::string ours;
    std::string peer;
    std::string note = {};
    // A counter of both runs to set beside their rates, with its ratio,
    // such as the bytes that two codecs store; none when empty.
    std::string counter = {};
  };

  explicit PeerRatioReporter(const RateUnit& unit = kPixels) : unit_(unit) {}

  void Compare(Comparison comparison) { comparisons_.push_back(std::move(comparison)); }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto units = run.counters.find(unit_.counter);
      if (run.run_type != Run::RT_Iteration || run.error_occurred || units == run.counters.end()) {
        continue;
      }
      const double time = run.GetAdjustedRealTime();
      const auto [best, first] = fastest_.try_emplace(run.run_name.str());
      if (!first && best->second.time <= time) continue;
      best->second = {time,
                      benchmark::GetTimeUnitString(run.time_unit),
                      units->second.value / unit_.divisor,
                      {}};
      for (const auto& [name, counter] : run.counters) {
        if (name != unit_.counter) best->second.counters[name] = counter.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary() const {
    std::printf("\nFastest repetition:\n%-36s %14s %12s\n", "Benchmark", "Time", unit_.label);
    for (const auto& [name, run] : fastest_) {
      std::printf("%-36s %11.1f %-2s %12.1f", name.c_str(), run.time, run.unit, run.rate);
      for (const auto& [counter, value] : run.counters) {
        std::printf("  %s %.4g", counter.c_str(), value);
      }
      std::printf("\n");
    }
    std::printf("\nOur time / peer's time (fastest repetitions):\n");
    for (const Comparison& comparison : comparisons_) {
      const auto ours = fastest_.find(comparison.ours);
      const auto peer = fastest_.find(comparison.peer);
      if (ours == fastest_.end() || peer == fastest_.end()) continue;
      std::printf("  %-52s ours %8.1f %s, peer %8.1f %s, %5.2fx", comparison.title.c_str(),
                  ours->second.rate, unit_.label, peer->second.rate, unit_.label,
                  peer->second.rate / ours->second.rate);
      PrintCounterRatio(comparison.counter, ours->second, peer->second);
      if (!comparison.note.empty()) std::printf("  %s", comparison.note.c_str());
      std::printf("\n");
    }
  }

 private:
  struct FastestRun {
    double time;
    const char* unit;
    double rate;
    std::map<std::string, double> counters;
  };

  static void PrintCounterRatio(const std::string& counter, const FastestRun& ours,
                                const FastestRun& peer) {
    const auto oursValue = ours.counters.find(counter);
    const auto peerValue = peer.counters.find(counter);
    if (oursValue == ours.counters.end() || peerValue == peer.counters.end()) return;
    std::printf("; %s ours %.4g, peer %.4g", counter.c_str(), oursValue->second,
                peerValue->second);
    // A peer count of 0 (no face in a faceless frame) has no ratio.
    if (peerValue->second != 0) std::printf(", ratio %.2f", oursValue->second / peerValue->second);
  }

  RateUnit unit_;
  std::vector<Comparison> comparisons_;
  std::map<std::string, FastestRun> fastest_;
};

// The command line with five interleaved repetitions added, unless it sets
// repetitions itself.
inline std::vector<char*> WithInterleavedRepetitions(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  const bool chosen = std::any_of(args.begin(), args.end(), [](const char* arg) {
    return std::strncmp(arg, "--benchmark_repetitions", std::strlen("--benchmark_repetitions")) ==
           0;
  });
  if (!chosen && !args.empty()) args.insert(args.begin() + 1, {repetitions, interleaving});
  args.push_back(nullptr);
  return args;
}

// Runs the benchmarks that registerBenchmarks registers with the reporter's
// comparisons, then prints the summary. The result is main's.
template <typename Register>
int RunComparisons(int argc, char** argv, Register registerBenchmarks,
                   const RateUnit& unit = kPixels) {
  PeerRatioReporter reporter(unit);
  registerBenchmarks(reporter);
  std::vector<char*> args = WithInterleavedRepetitions(argc, argv);
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
