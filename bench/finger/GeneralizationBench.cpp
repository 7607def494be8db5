// NfeGeneralize of 3 and of 8 natural impressions of one synthetic print,
// whose cost is the n (n - 1) matcher calls it makes, and the quality by
// self-matching of one large finger record and of one palm record. No peer
// library generalises or self-matches these records; the figures are the
// calls and the milliseconds.
//
//   finger_generalization_bench --benchmark_repetitions=5
//                               --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "NFExtractor.h"
#include "NFRecord.h"
#include "common/ObjectOwner.h"
#include "finger/quality/SelfMatchQuality.h"
#include "records/SyntheticFingers.h"

namespace {

constexpr NInt kLargeFingerMinutiae = 200;

void Check(NResult result, const char* step) {
  if (NFailed(result)) {
    std::fprintf(stderr, "%s failed with %d\n", step, result);
    std::exit(1);
  }
}

nfeatures::ObjectOwner Load(const synthetic::Bytes& bytes) {
  HNFRecord hRecord = nullptr;
  Check(NFRecordCreateFromMemory(bytes.data(), bytes.size(), 0, nullptr, &hRecord), "Loading");
  return nfeatures::ObjectOwner(hRecord);
}

nfeatures::ObjectOwner NewExtractor(bool isPalm) {
  HNFExtractor hExtractor = nullptr;
  Check(NfeCreateEx(isPalm ? NTrue : NFalse, &hExtractor), "NfeCreateEx");
  return nfeatures::ObjectOwner(hExtractor);
}

void BM_Generalize(benchmark::State& state) {
  const auto count = static_cast<NInt>(state.range(0));
  std::vector<nfeatures::ObjectOwner> records;
  std::vector<HNObject> handles;
  for (NInt i = 0; i < count; ++i) {
    records.push_back(Load(synthetic::NaturalRecord(0, static_cast<std::uint32_t>(i + 1), false)));
    handles.push_back(records.back().get());
  }
  const nfeatures::ObjectOwner extractor = NewExtractor(false);
  NfeExtractionStatus status = nfeesNoGeneralizedRecord;
  for (auto _ : state) {
    NInt base = -1;
    HNObject hRecord = nullptr;
    Check(NfeGeneralizeEx(extractor.get(), count, handles.data(), &status, &base, &hRecord),
          "NfeGeneralizeEx");
    NObjectFree(hRecord);
  }
  // Every pair matched unless some pair scored 0 (status 200).
  if (status == nfeesNoGeneralizedRecord) state.SkipWithError("two impressions did not match");
  state.counters["matcher_calls"] = static_cast<double>(count * (count - 1));
  // The inverted rate of calls per second: the time of one call.
  state.counters["time_per_matcher_call"] = benchmark::Counter(
      static_cast<double>(count * (count - 1)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Generalize)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_SelfMatchQuality(benchmark::State& state) {
  const bool isPalm = state.range(0) != 0;
  synthetic::Bytes bytes;
  if (isPalm) {
    bytes = synthetic::NaturalRecord(0, 1, true);
  } else {
    const synthetic::Master master =
        synthetic::MakeMaster(3, kLargeFingerMinutiae, synthetic::kFingerArea);
    bytes =
        synthetic::SaveRecord(synthetic::Impress(master, synthetic::RigidImpression(0, 0, 0), 1),
                              false, master.ridgePeriod);
  }
  const nfeatures::ObjectOwner record = Load(bytes);
  const nfeatures::ObjectOwner extractor = NewExtractor(isPalm);
  NFExtractor& settings = NfeExtractorOf(extractor.get());
  settings.UseQuality = NTrue;
  for (auto _ : state) Check(nfe::NfeSelfMatchQuality(settings, record.get()), "Self-matching");
  NInt minutiae = 0;
  Check(NFRecordGetMinutiaCount(record.get(), &minutiae), "Counting");
  state.counters["minutiae"] = minutiae;
}
BENCHMARK(BM_SelfMatchQuality)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
