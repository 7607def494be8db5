// NFSubRecordSelectMinutiaeNeighbors as the fingerprint extractor calls it:
// lists with empty slots, eight sectors. 60 and 255 minutiae of a finger
// (an area of 0.8 x 1 inch), 4000 minutiae of a palm (4 x 5 inches), at
// fixed pseudo-random places. Reported per call and per pair of minutiae.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "BioRecords.h"
#include "NRecordLayouts.h"

namespace {

constexpr NInt kEightNeighbors = 2;

struct Area {
  bool isPalm;
  uint16_t width;
  uint16_t height;
};

// A record whose main set holds count minutiae spread over the area.
HNObject MakeRecord(NInt count, const Area& area) {
  HNObject hRecord = nullptr;
  NFRecordCreateEx(area.isPalm, area.width, area.height, 500, 500, 0, &hRecord);
  NFSubRecord& set = reinterpret_cast<NFRecord*>(hRecord)->SubRecord;
  nbase::ListEnsureCapacity(set.Minutiae, count);
  nbase::ListEnsureCapacity(set.MinutiaeNeighbors, count);
  std::uint32_t state = 12345;
  const auto next = [&state](std::uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % bound;
  };
  for (NInt i = 0; i < count; ++i) {
    set.Minutiae.Items[i] = {static_cast<uint16_t>(next(area.width)),
                             static_cast<uint16_t>(next(area.height)),
                             1,
                             static_cast<NByte>(next(256)),
                             0,
                             255,
                             255};
  }
  set.Minutiae.Count = count;
  set.MinutiaeNeighbors.Count = count;
  return hRecord;
}

void Select(benchmark::State& state, const Area& area) {
  const auto count = static_cast<NInt>(state.range(0));
  HNObject hRecord = MakeRecord(count, area);
  NFSubRecord& set = reinterpret_cast<NFRecord*>(hRecord)->SubRecord;
  NFMinutiaNeighborList empty{};
  std::fill(std::begin(empty.Neighbors), std::end(empty.Neighbors), NFMinutiaNeighbor{-1, 255});
  for (auto _ : state) {
    std::fill_n(set.MinutiaeNeighbors.Items, count, empty);
    NFSubRecordSelectMinutiaeNeighbors(&set.header, kEightNeighbors);
    benchmark::DoNotOptimize(set.MinutiaeNeighbors.Items);
    benchmark::ClobberMemory();
  }
  const auto pairs = static_cast<std::int64_t>(count) * (count - 1) / 2;
  state.SetItemsProcessed(state.iterations() * pairs);
  state.counters["pairs"] = static_cast<double>(pairs);
  NObjectFree(hRecord);
}

void BM_SelectFinger(benchmark::State& state) { Select(state, {false, 400, 500}); }
void BM_SelectPalm(benchmark::State& state) { Select(state, {true, 2000, 2500}); }

BENCHMARK(BM_SelectFinger)->Arg(60)->Arg(255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectPalm)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
