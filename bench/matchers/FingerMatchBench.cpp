// IdentifyNext of the finger and palm record matcher: one probe against a
// gallery of 10,000 synthetic finger records or 1,000 synthetic palm records
// (one impression of the probe's print, the others of other prints), with
// match details asked for or not, with the SSE2 or the scalar form of the
// local similarity (UseAsm). Each iteration compares the next gallery
// record. Reported in matches per second, with the allocations per match
// after a first few comparisons; the summary gives every run's best
// repetition and the SSE2 / scalar ratio.
//
//   finger_match_bench --benchmark_repetitions=5
//                      --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "records/AllocationCounter.h"
#include "BioCompare.h"
#include "NErrors.h"
#include "NParameters.h"
#include "records/SyntheticFingers.h"

namespace {

constexpr int kFingerGallerySize = 10000;
constexpr int kPalmGallerySize = 1000;
constexpr int kWarmUpMatches = 16;

void Check(NResult result, const char* step) {
  if (NFailed(result)) {
    std::fprintf(stderr, "%s failed with %d\n", step, result);
    std::exit(1);
  }
}

struct Gallery {
  synthetic::Bytes probe;
  std::vector<synthetic::Bytes> records;
};

// Record i is of print i; the probe is another impression of print 0.
Gallery MakeGallery(bool isPalm, int size) {
  Gallery gallery{synthetic::NaturalRecord(0, 1, isPalm), {}};
  gallery.records.reserve(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) {
    gallery.records.push_back(synthetic::NaturalRecord(static_cast<std::uint32_t>(i), 2, isPalm));
    if (gallery.records.back().empty()) Check(N_E_FAILED, "Making the gallery");
  }
  return gallery;
}

const Gallery& GalleryOf(bool isPalm) {
  static const Gallery fingers = MakeGallery(false, kFingerGallerySize);
  static const Gallery palms = MakeGallery(true, kPalmGallerySize);
  return isPalm ? palms : fingers;
}

void IdentifyNext(benchmark::State& state, bool isPalm, bool withDetails, bool vectorForm) {
  const Gallery& gallery = GalleryOf(isPalm);
  HNObject hMatcher = nullptr;
  Check(NfmCreateEx(isPalm ? NTrue : NFalse, &hMatcher), "NfmCreateEx");
  const NBool useAsm = vectorForm ? NTrue : NFalse;
  Check(NObjectSetParameterW(hMatcher, NFM_PARAMETER_PARAMS_USE_ASM, &useAsm), "UseAsm");
  NfmMatchDetails* pDetails = nullptr;
  Check(
      NfmIdentifyStart(hMatcher, gallery.probe.data(), static_cast<NSizeType>(gallery.probe.size()),
                       withDetails ? &pDetails : nullptr),
      "NfmIdentifyStart");
  std::size_t next = 0;
  NInt score = 0;
  const auto match = [&] {
    const synthetic::Bytes& record = gallery.records[next];
    next = (next + 1) % gallery.records.size();
    Check(NfmIdentifyNext(hMatcher, record.data(), static_cast<NSizeType>(record.size()), pDetails,
                          &score),
          "NfmIdentifyNext");
  };
  for (int i = 0; i < kWarmUpMatches; ++i) match();
  const std::uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    match();
    benchmark::DoNotOptimize(score);
  }
  const std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs/match"] =
      static_cast<double>(allocations) /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  Check(NfmIdentifyEnd(hMatcher), "NfmIdentifyEnd");
  NfmMatchDetailsFree(pDetails);
  NObjectFree(hMatcher);
}

std::string RunName(bool isPalm, bool withDetails, bool vectorForm) {
  return std::string("IdentifyNext/") + (isPalm ? "palm" : "finger") +
         (withDetails ? "/details" : "/score") + (vectorForm ? "/sse2" : "/scalar");
}

// The console's report, then each run's best rate (the fastest of the
// repetitions, which a shared machine disturbs least) and the SSE2 / scalar
// ratio.
class BestRateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto rate = run.counters.find("items_per_second");
      if (run.run_type != Run::RT_Iteration || rate == run.counters.end()) continue;
      double& best = best_[run.run_name.str()];
      best = std::max(best, static_cast<double>(rate->second));
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary() const {
    std::printf("\n%-40s %14s\n", "Best of repetitions", "matches/s");
    for (const auto& [name, rate] : best_) std::printf("%-40s %14.0f\n", name.c_str(), rate);
    std::printf("\nSSE2 / scalar:\n");
    for (const bool isPalm : {false, true}) {
      for (const bool withDetails : {false, true}) {
        const auto vector = best_.find(RunName(isPalm, withDetails, true));
        const auto scalar = best_.find(RunName(isPalm, withDetails, false));
        if (vector == best_.end() || scalar == best_.end()) continue;
        std::printf("  %-8s %-8s %.2f\n", isPalm ? "palm" : "finger",
                    withDetails ? "details" : "score", vector->second / scalar->second);
      }
    }
  }

 private:
  std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const bool isPalm : {false, true}) {
    for (const bool withDetails : {false, true}) {
      for (const bool vectorForm : {true, false}) {
        benchmark::RegisterBenchmark(RunName(isPalm, withDetails, vectorForm).c_str(), IdentifyNext,
                                     isPalm, withDetails, vectorForm);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BestRateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
