// The equal-bit count of the face and iris matchers against OpenCV's
// cv::norm with NORM_HAMMING on the same buffers in the same run: 1000
// pairs of random vectors of a face subrecord's size (2268 bytes), of an
// iris full-code column (128 bytes) and of a small-code column (16 bytes),
// one thread on both sides. cv::norm counts the differing bits, 8 x size
// minus ours; its matrix headers are made once, outside the timing. For
// short runs cv::norm's checks outweigh the count, so OpenCV's raw kernel
// cv::hal::normHamming, which cv::norm reaches, is compared too. The scalar
// twin runs beside them for comparison.
#include <cstdint>
#include <map>
#include <opencv2/core.hpp>
#include <opencv2/core/hal/hal.hpp>
#include <random>
#include <string>
#include <vector>

#include "bits/EqualBits.h"
#include "support/PeerComparison.h"

namespace {

constexpr bench::RateUnit kComparisons = {"comparisons", "Mcomparison/s", 1e6};
constexpr int kPairCount = 1000;

struct VectorPairs {
  std::vector<std::vector<NByte>> a;
  std::vector<std::vector<NByte>> b;
};

const VectorPairs& PairsOfSize(std::size_t size) {
  static std::map<std::size_t, VectorPairs> made;
  const auto found = made.find(size);
  if (found != made.end()) return found->second;
  std::mt19937 random(static_cast<std::uint32_t>(size));
  VectorPairs& pairs = made[size];
  for (auto* side : {&pairs.a, &pairs.b}) {
    for (int i = 0; i < kPairCount; ++i) {
      std::vector<NByte> vector(size);
      for (NByte& byte : vector) byte = static_cast<NByte>(random());
      side->push_back(std::move(vector));
    }
  }
  return pairs;
}

template <std::uint64_t (*count)(const NByte*, const NByte*, std::size_t)>
void Ours(benchmark::State& state, std::size_t size) {
  const VectorPairs& pairs = PairsOfSize(size);
  for (auto _ : state) {
    std::uint64_t total = 0;
    for (int i = 0; i < kPairCount; ++i) total += count(pairs.a[i].data(), pairs.b[i].data(), size);
    benchmark::DoNotOptimize(total);
  }
  bench::CountUnits(state, kComparisons, kPairCount);
}

void PeerNorm(benchmark::State& state, std::size_t size) {
  const VectorPairs& pairs = PairsOfSize(size);
  std::vector<cv::Mat> a;
  std::vector<cv::Mat> b;
  for (int i = 0; i < kPairCount; ++i) {
    a.emplace_back(1, static_cast<int>(size), CV_8UC1, const_cast<NByte*>(pairs.a[i].data()));
    b.emplace_back(1, static_cast<int>(size), CV_8UC1, const_cast<NByte*>(pairs.b[i].data()));
  }
  for (auto _ : state) {
    std::uint64_t total = 0;
    for (int i = 0; i < kPairCount; ++i) {
      total += 8 * size - static_cast<std::uint64_t>(cv::norm(a[i], b[i], cv::NORM_HAMMING));
    }
    benchmark::DoNotOptimize(total);
  }
  bench::CountUnits(state, kComparisons, kPairCount);
}

void PeerHal(benchmark::State& state, std::size_t size) {
  const VectorPairs& pairs = PairsOfSize(size);
  for (auto _ : state) {
    std::uint64_t total = 0;
    for (int i = 0; i < kPairCount; ++i) {
      total += 8 * size - static_cast<std::uint64_t>(cv::hal::normHamming(
                              pairs.a[i].data(), pairs.b[i].data(), static_cast<int>(size)));
    }
    benchmark::DoNotOptimize(total);
  }
  bench::CountUnits(state, kComparisons, kPairCount);
}

// Both sides must count alike before they are timed.
void CheckAgreement(std::size_t size) {
  const VectorPairs& pairs = PairsOfSize(size);
  for (int i = 0; i < kPairCount; ++i) {
    const cv::Mat a(1, static_cast<int>(size), CV_8UC1, const_cast<NByte*>(pairs.a[i].data()));
    const cv::Mat b(1, static_cast<int>(size), CV_8UC1, const_cast<NByte*>(pairs.b[i].data()));
    const auto peer = 8 * size - static_cast<std::uint64_t>(cv::norm(a, b, cv::NORM_HAMMING));
    bench::Check(
        nmatch::CountEqualBits(pairs.a[i].data(), pairs.b[i].data(), size) == peer &&
            nmatch::CountEqualBitsScalar(pairs.a[i].data(), pairs.b[i].data(), size) == peer,
        "equal bits against cv::norm");
  }
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  for (const std::size_t size : {std::size_t{2268}, std::size_t{128}, std::size_t{16}}) {
    CheckAgreement(size);
    const std::string name = "EqualBits/" + std::to_string(size);
    benchmark::RegisterBenchmark((name + "/ours").c_str(), Ours<nmatch::CountEqualBits>, size);
    benchmark::RegisterBenchmark((name + "/opencv").c_str(), PeerNorm, size);
    benchmark::RegisterBenchmark((name + "/ours_scalar").c_str(),
                                 Ours<nmatch::CountEqualBitsScalar>, size);
    benchmark::RegisterBenchmark((name + "/opencv_hal").c_str(), PeerHal, size);
    reporter.Compare({name + " bytes (cv::norm NORM_HAMMING)", name + "/ours", name + "/opencv"});
    reporter.Compare(
        {name + " bytes (cv::hal::normHamming)", name + "/ours", name + "/opencv_hal"});
  }
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks, kComparisons);
}
