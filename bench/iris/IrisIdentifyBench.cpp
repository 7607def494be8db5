// Identification throughput: one probe against a gallery of 1,000 stored
// records of the developer eye through NEMatcher, against the peer's
// shifted Hamming distance (17 rotations of the probe, popcount over packed
// words) over 1,000 codes of the same eye. Single thread on both sides;
// both sides prepare the probe once per identification.
#include <opencv2/core.hpp>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "iris/BenchEyes.h"
#include "NEMatcher.h"
#include "iris-road/PeerCoder.h"
#include "support/PeerComparison.h"

namespace {

constexpr int kGallerySize = 1000;
constexpr bench::RateUnit kRecords = {"records", "krecord/s", 1e3};

void OursIdentify(benchmark::State& state, std::vector<NByte> stored) {
  HNEMatcher hMatcher = nullptr;
  bench::Check(NSucceeded(NemCreate(&hMatcher)), "NemCreate");
  const nfeatures::ObjectOwner matcher(hMatcher);
  for (auto _ : state) {
    NemIdentifyStart(hMatcher, stored.data(), stored.size(), nullptr);
    for (int i = 0; i < kGallerySize; ++i) {
      NInt score = 0;
      NemIdentifyNext(hMatcher, stored.data(), stored.size(), nullptr, &score);
      benchmark::DoNotOptimize(score);
    }
    NemIdentifyEnd(hMatcher);
  }
  bench::CountUnits(state, kRecords, kGallerySize);
}

void PeerIdentify(benchmark::State& state, EyeImage eye) {
  PeerCode code;
  bench::Check(EncodePeerEye(eye, irisbench::PeerIrisCircles(eye), &code), "EncodePeerEye");
  const std::vector<PeerCode> gallery(kGallerySize, code);
  for (auto _ : state) {
    const std::vector<PeerCode> rotations = PeerRotations(code);
    for (const PeerCode& entry : gallery) benchmark::DoNotOptimize(PeerDistance(rotations, entry));
  }
  bench::CountUnits(state, kRecords, kGallerySize);
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  if (!std::filesystem::exists(irisbench::kDeveloperEye)) {
    std::fprintf(stderr, "%s not found: nothing to identify\n", irisbench::kDeveloperEye);
    return;
  }
  const EyeImage developer = LoadEye(irisbench::kDeveloperEye);
  benchmark::RegisterBenchmark("IrisIdentify/ours", OursIdentify,
                               irisbench::StoredRecord(developer));
  benchmark::RegisterBenchmark("IrisIdentify/opencv", PeerIdentify, developer);
  reporter.Compare({"IrisIdentify (1000 records, 17 shifts)", "IrisIdentify/ours",
                    "IrisIdentify/opencv"});
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks, kRecords);
}
