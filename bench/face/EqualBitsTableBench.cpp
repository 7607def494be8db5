// The Hamming distances of generalisation, counted through the 64 KB
// equal-bits table sixteen bits at a time, against std::popcount of 64-bit
// words on the same 2268-byte blocks in the same run: the distances of every
// pair of 64 random one-subrecord records (2016 pairs). The release build
// targets the x86-64 baseline, which has no popcount instruction, so
// std::popcount is the compiler's bit-arithmetic sequence. Both sides are
// checked to give the same distances before timing.
#include <bit>
#include <cstring>
#include <vector>

#include "RandomTemplates.h"
#include "face/templates/Generalization.h"

namespace {

constexpr bench::RateUnit kPairs = {"pairs", "Kpair/s", 1e3};
constexpr int kRecordCount = 64;
constexpr int kPairCount = kRecordCount * (kRecordCount - 1) / 2;

const facebench::RandomTemplates& Templates() {
  // Unrelated records: a single pattern per record.
  static const facebench::RandomTemplates templates(kRecordCount, 1, kRecordCount, 1, 7);
  return templates;
}

// The same distances, counted over 64-bit words with std::popcount; the
// block's last four bytes form a shorter word.
void PopcountDistances(const NLRecord* const* records, NInt count, float* distances) {
  const auto size = static_cast<std::size_t>(records[0]->SubrecordSize);
  std::size_t at = 0;
  for (NInt a = 0; a < count; ++a) {
    const NByte* first = records[a]->Subrecords.Items[0];
    for (NInt b = a + 1; b < count; ++b) {
      const NByte* second = records[b]->Subrecords.Items[0];
      std::uint64_t differing = 0;
      for (std::size_t i = 0; i < size; i += 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        const std::size_t length = size - i < 8 ? size - i : 8;
        std::memcpy(&x, first + i, length);
        std::memcpy(&y, second + i, length);
        differing += static_cast<std::uint64_t>(std::popcount(x ^ y));
      }
      distances[at++] = static_cast<float>(differing);
    }
  }
}

using DistanceFunction = void (*)(const NLRecord* const*, NInt, float*);

void Distances(benchmark::State& state, DistanceFunction distances) {
  const std::vector<const NLRecord*> records = Templates().Records();
  std::vector<float> output(kPairCount);
  for (auto _ : state) {
    distances(records.data(), kRecordCount, output.data());
    benchmark::DoNotOptimize(output.data());
  }
  bench::CountUnits(state, kPairs, kPairCount);
}

void CheckAgreement() {
  const std::vector<const NLRecord*> records = Templates().Records();
  std::vector<float> ours(kPairCount);
  std::vector<float> peer(kPairCount);
  nle::RecordDistances(records.data(), kRecordCount, ours.data());
  PopcountDistances(records.data(), kRecordCount, peer.data());
  bench::Check(ours == peer, "equal-bits table against std::popcount");
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  CheckAgreement();
  benchmark::RegisterBenchmark("RecordDistances/2268/table", Distances, nle::RecordDistances);
  benchmark::RegisterBenchmark("RecordDistances/2268/popcount", Distances, PopcountDistances);
  reporter.Compare({"2268-byte blocks (std::popcount of 64-bit words)",
                    "RecordDistances/2268/table", "RecordDistances/2268/popcount"});
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunComparisons(argc, argv, RegisterBenchmarks, kPairs);
}
