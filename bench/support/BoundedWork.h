// What the bounded-work benchmarks share. Each runs a table of cases, one
// small input each (a file of the shared data's hostile/ folder, or one of
// its kind made afresh), and reports the time to handle it and the peak
// heap the handling holds: the counter "peak", in bytes (shown in powers of
// 1024), is the most the process held at once during the case's loop above
// what it held when the loop began.
//
//   taskset -c 2 <bench> --benchmark_repetitions=5
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "records/AllocationCounter.h"

namespace bench {

// A file of the shared data (GLIMRA_SHARED_DATA overrides the folder the
// build names).
inline std::filesystem::path SharedDataPath(const std::string& relative) {
  const char* root = std::getenv("GLIMRA_SHARED_DATA");
  return std::filesystem::path(root != nullptr ? root : GLIMRA_SHARED_DATA_DIR) / relative;
}

// The bytes of a shared file; empty, with the run skipped and the missing
// file named, when it is absent.
inline std::vector<std::uint8_t> SharedFileOrSkip(benchmark::State& state, const std::string& relative) {
  const std::filesystem::path path = SharedDataPath(relative);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    state.SkipWithError(("shared test data not found: " + path.string()).c_str());
    return {};
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HeapPeak {
 public:
  HeapPeak() : before_(HeldBytes()) { RestartPeak(); }

  void Report(benchmark::State& state) const {
    const std::uint64_t peak = std::max(PeakHeldBytes(), before_) - before_;
    state.counters["peak"] = benchmark::Counter(static_cast<double>(peak), benchmark::Counter::kDefaults,
                                                benchmark::Counter::OneK::kIs1024);
  }

 private:
  std::uint64_t before_;
};

// A case, timed in real time (the camera's graph has threads of its own)
// and shown in milliseconds.
template <typename Run>
void AddCase(const std::string& name, Run run) {
  benchmark::RegisterBenchmark(name.c_str(), run)->UseRealTime()->Unit(benchmark::kMillisecond);
}

// Registers the cases once the command line is read, runs them and returns
// main's result.
template <typename Register>
int RunBoundedWork(int argc, char** argv, Register registerCases) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  registerCases();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
