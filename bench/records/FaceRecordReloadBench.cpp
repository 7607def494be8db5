// What the face matcher does per stored template in a gallery: split the
// stored template with NLTemplateUnpack and reload a work record from each
// record with NLRecordLoadFromMemory, with either of the matcher's flags.
// Reported in records per second, allocations per record after the first
// pass, and against a plain memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "records/AllocationCounter.h"
#include "BioRecords.h"
#include "NMemory.h"
#include "biorecords/NRecordLayouts.h"

namespace {

constexpr int kRecordCount = 100000;
constexpr NInt kSubrecordSize = 2268;  // one 81-point block of coded jets

// kRecordCount stored face templates of one record with one subrecord each,
// back to back, each with its own bytes.
struct Gallery {
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> offsets;
  std::size_t templateSize = 0;

  Gallery() {
    HNObject hTemplate = nullptr;
    HNObject hRecord = nullptr;
    NLTemplateCreate(&hTemplate);
    NLTemplateAddRecord(hTemplate, 0, &hRecord);
    NLRecord* pRecord = reinterpret_cast<NLRecord*>(hRecord);
    pRecord->SubrecordSize = kSubrecordSize;
    void* block = nullptr;
    NAlloc(kSubrecordSize, &block);
    std::memset(block, 0x5A, kSubrecordSize);
    nbase::ListAdd(pRecord->Subrecords, static_cast<NByte*>(block),
                   N_LIST_EXPRESSION((pRecord->Subrecords).Count));
    NSizeType size = 0;
    NLTemplateGetSize(hTemplate, 0, &size);
    templateSize = size;
    bytes.resize(templateSize * kRecordCount);
    for (int i = 0; i < kRecordCount; ++i) {
      static_cast<NByte*>(block)[0] = static_cast<NByte>(i);
      NLTemplateSaveToMemory(hTemplate, bytes.data() + i * templateSize, size, 0, &size);
      offsets.push_back(i * templateSize);
    }
    NObjectFree(hTemplate);
  }
};

const Gallery& TheGallery() {
  static const Gallery gallery;
  return gallery;
}

// One pass over the gallery; returns the number of records loaded.
int ReloadAll(const Gallery& gallery, HNObject hRecord) {
  int loaded = 0;
  std::array<const void*, 255> records{};
  std::array<NSizeType, 255> sizes{};
  for (std::size_t offset : gallery.offsets) {
    const void* stored = gallery.bytes.data() + offset;
    const auto size = static_cast<NSizeType>(gallery.templateSize);
    NInt count = 0;
    if (NLTemplateUnpack(stored, size, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                         nullptr) != 0 ||
        NLTemplateUnpack(stored, size, nullptr, nullptr, nullptr, nullptr, nullptr, records.data(),
                         sizes.data()) != 0) {
      return -1;
    }
    for (NInt i = 0; i < count; ++i) {
      if (NLRecordLoadFromMemory(hRecord, records[i], sizes[i], 0, nullptr) != 0) return -1;
      ++loaded;
    }
  }
  return loaded;
}

void Reload(benchmark::State& state, NUInt flags) {
  const Gallery& gallery = TheGallery();
  HNObject hRecord = nullptr;
  NLRecordCreate(flags, &hRecord);
  if (ReloadAll(gallery, hRecord) != kRecordCount) {  // warm-up: blocks and list in place
    state.SkipWithError("a stored record did not load");
    NObjectFree(hRecord);
    return;
  }
  const std::uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(ReloadAll(gallery, hRecord));
  const auto records = static_cast<double>(state.iterations()) * kRecordCount;
  state.counters["allocs_per_record"] =
      static_cast<double>(bench::AllocationCount() - allocationsBefore) / records;
  state.SetItemsProcessed(static_cast<std::int64_t>(records));
  state.SetBytesProcessed(static_cast<std::int64_t>(records * gallery.templateSize));
  NObjectFree(hRecord);
}

void BM_ReloadCopying(benchmark::State& state) { Reload(state, N_FLAG_RELOADABLE); }
void BM_ReloadReferencing(benchmark::State& state) {
  Reload(state, N_FLAG_RELOADABLE | N_FLAG_REFERENCE_BUFFER);
}

void BM_Memcpy(benchmark::State& state) {
  const Gallery& gallery = TheGallery();
  std::vector<std::uint8_t> scratch(gallery.templateSize);
  for (auto _ : state) {
    for (std::size_t offset : gallery.offsets) {
      std::memcpy(scratch.data(), gallery.bytes.data() + offset, gallery.templateSize);
      benchmark::DoNotOptimize(scratch.data());
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecordCount);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kRecordCount *
                          static_cast<std::int64_t>(gallery.templateSize));
}

BENCHMARK(BM_ReloadCopying)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadReferencing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// Prints, after the runs, each benchmark's time per pass against memcpy's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    const auto memcpyTime = times_.find("BM_Memcpy");
    if (memcpyTime == times_.end()) return;
    for (const auto& [name, time] : times_) {
      if (name != "BM_Memcpy")
        std::printf("%s: %.2f x the time of memcpy\n", name.c_str(), time / memcpyTime->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
