// What a finger matcher does per stored record of a gallery: reload one
// work record (created with N_FLAG_RELOADABLE) with NFRecordLoadFromMemory
// and the matcher's flags, skipping singular points, grid, curvatures, Gs
// and the additional minutia sets. Eager parses the main set during the
// load; deferred (N_FLAG_REFERENCE_BUFFER) only remembers it, and the
// matcher then parses it with NFSubRecordUpdate, measured apart and
// together. Version 2 records of 40, 70 and 100 minutiae per set, with
// eight neighbours (selected again after reading) or eight neighbours with
// stored indexes. Reported in records per second and allocations per record
// after a first pass.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "records/AllocationCounter.h"
#include "BioRecords.h"
#include "biorecords/NRecordLayouts.h"

namespace {

constexpr int kRecordCount = 1000;
constexpr NUInt kGalleryFlags = NFR_SKIP_SINGULAR_POINTS | NFR_SKIP_BLOCKED_ORIENTS |
                                NFR_SKIP_CURVATURES | NFR_SKIP_GS | NFR_MAIN_SUBRECORD_ONLY;

// Fixed pseudo-random numbers below bound.
class Sequence {
 public:
  explicit Sequence(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Next(std::uint32_t bound) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % bound;
  }

 private:
  std::uint32_t state_;
};

// A record of the full extractor: main, inverted and two more sets of
// minutiaCount minutiae each over 0.8 x 1 inch, three points of each kind.
void Fill(HNObject hRecord, NInt minutiaCount, NInt ridgeCountsType, Sequence& random) {
  NFRecord& record = *reinterpret_cast<NFRecord*>(hRecord);
  NFRecordSetCbeffProductType(hRecord, 0x0100);
  NFRecordSetMinutiaFormat(hRecord, NFMF_HAS_QUALITY | NFMF_HAS_CURVATURE | NFMF_HAS_G);
  record.SubRecordMask = 7;
  NFMinutiaNeighborList empty{};
  for (NFMinutiaNeighbor& slot : empty.Neighbors) slot = {-1, 255};
  for (NFSubRecord* set : {&record.SubRecord, &record.InvertedSubRecord, &record.AuxSubRecord,
                           &record.AuxInvertedSubRecord}) {
    for (NInt i = 0; i < minutiaCount; ++i) {
      const NFMinutia minutia = {
          static_cast<uint16_t>(random.Next(400)), static_cast<uint16_t>(random.Next(500)),
          static_cast<NInt>(random.Next(3)),       static_cast<NByte>(random.Next(256)),
          static_cast<NByte>(random.Next(101)),    static_cast<NByte>(random.Next(256)),
          static_cast<NByte>(random.Next(256))};
      nbase::ListAdd(set->Minutiae, minutia, N_LIST_EXPRESSION((set->Minutiae).Count));
      nbase::ListAdd(set->MinutiaeNeighbors, empty,
                     N_LIST_EXPRESSION((set->MinutiaeNeighbors).Count));
    }
  }
  NFRecordSetRidgeCountsType(hRecord, ridgeCountsType);
  for (uint16_t i = 0; i < 3; ++i) {
    const NFCore core = {static_cast<uint16_t>(100 + i), 200, 10};
    const NFDelta delta = {static_cast<uint16_t>(150 + i), 250, 1, 2, 3};
    const NFDoubleCore doubleCore = {static_cast<uint16_t>(120 + i), 220};
    NFRecordAddCore(hRecord, &core);
    NFRecordAddDelta(hRecord, &delta);
    NFRecordAddDoubleCore(hRecord, &doubleCore);
  }
}

// kRecordCount stored version 2 records, back to back.
struct Gallery {
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> offsets;
  std::vector<NSizeType> sizes;

  Gallery(NInt minutiaCount, NInt ridgeCountsType) {
    Sequence random(static_cast<std::uint32_t>(minutiaCount * 1000 + ridgeCountsType));
    for (int i = 0; i < kRecordCount; ++i) {
      HNObject hRecord = nullptr;
      NFRecordCreate(400, 500, 500, 500, 0, &hRecord);
      Fill(hRecord, minutiaCount, ridgeCountsType, random);
      NSizeType size = 0;
      NFRecordGetSize(hRecord, 0, &size);
      offsets.push_back(bytes.size());
      sizes.push_back(size);
      bytes.resize(bytes.size() + size);
      NFRecordSaveToMemory(hRecord, bytes.data() + offsets.back(), size, 0, &size);
      NObjectFree(hRecord);
    }
  }
};

enum class Parse { Eager, Deferred, DeferredThenUpdate };

// One pass over the gallery; false when a record did not load.
bool LoadAll(const Gallery& gallery, HNObject hWork, Parse parse) {
  NFRecord& work = *reinterpret_cast<NFRecord*>(hWork);
  const NUInt flags =
      parse == Parse::Eager ? kGalleryFlags : kGalleryFlags | N_FLAG_REFERENCE_BUFFER;
  for (int i = 0; i < kRecordCount; ++i) {
    if (NFRecordLoadFromMemory(hWork, gallery.bytes.data() + gallery.offsets[i], gallery.sizes[i],
                               flags, nullptr) != 0) {
      return false;
    }
    if (parse != Parse::Deferred && NFSubRecordUpdate(&work.SubRecord.header) != 0) return false;
  }
  return true;
}

void Load(benchmark::State& state, Parse parse) {
  const Gallery gallery(static_cast<NInt>(state.range(0)), static_cast<NInt>(state.range(1)));
  HNObject hWork = nullptr;
  NFRecordCreate(1, 1, 1, 1, N_FLAG_RELOADABLE, &hWork);
  // A first pass gives the work record's lists their room.
  if (!LoadAll(gallery, hWork, parse)) {
    state.SkipWithError("a stored record did not load");
    NObjectFree(hWork);
    return;
  }
  const std::uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(LoadAll(gallery, hWork, parse));
  const auto records = static_cast<double>(state.iterations()) * kRecordCount;
  state.counters["allocs_per_record"] =
      static_cast<double>(bench::AllocationCount() - allocationsBefore) / records;
  state.counters["bytes_per_record"] = static_cast<double>(gallery.bytes.size()) / kRecordCount;
  state.SetItemsProcessed(static_cast<std::int64_t>(records));
  NObjectFree(hWork);
}

void BM_LoadEager(benchmark::State& state) { Load(state, Parse::Eager); }
void BM_LoadDeferred(benchmark::State& state) { Load(state, Parse::Deferred); }
void BM_LoadDeferredThenUpdate(benchmark::State& state) { Load(state, Parse::DeferredThenUpdate); }

// Minutia counts by ridge-counts type 2 (selected again) and 6 (stored).
void Counts(benchmark::internal::Benchmark* benchmark) {
  for (const int type : {2, 6}) {
    for (const int count : {40, 70, 100}) benchmark->Args({count, type});
  }
  benchmark->ArgNames({"minutiae", "type"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_LoadEager)->Apply(Counts);
BENCHMARK(BM_LoadDeferred)->Apply(Counts);
BENCHMARK(BM_LoadDeferredThenUpdate)->Apply(Counts);

}  // namespace

BENCHMARK_MAIN();
