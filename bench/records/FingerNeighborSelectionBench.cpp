// Neighbour selection, the quadratic step of the finger record's neighbour
// lists. Select: NFSubRecordSelectMinutiaeNeighbors as the fingerprint
// extractor calls it, lists with empty slots, eight sectors; 60 and 255
// minutiae of a finger (an area of 0.8 x 1 inch), 4000 minutiae of a palm
// (4 x 5 inches), reported per call and per pair of minutiae. Add: a palm
// record built minutia by minutia through NFRecordAddMinutia for each
// ridge-counts type that selects its neighbours, then one read of a
// neighbour list, which selects them for the minutiae added; reported per
// record built. The minutiae lie at fixed pseudo-random places.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BioRecords.h"
#include "biorecords/NRecordLayouts.h"

namespace {

constexpr NInt kEightNeighbors = 2;

struct Area {
  bool isPalm;
  uint16_t width;
  uint16_t height;
};

constexpr Area kFinger = {false, 400, 500};
constexpr Area kPalm = {true, 2000, 2500};

// count minutiae spread over the area, the same on every call.
std::vector<NFMinutia> SpreadMinutiae(NInt count, const Area& area) {
  std::uint32_t state = 12345;
  const auto next = [&state](std::uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % bound;
  };
  std::vector<NFMinutia> minutiae;
  for (NInt i = 0; i < count; ++i) {
    minutiae.push_back({static_cast<uint16_t>(next(area.width)),
                        static_cast<uint16_t>(next(area.height)), 1, static_cast<NByte>(next(256)),
                        0, 255, 255});
  }
  return minutiae;
}

HNObject NewRecord(const Area& area) {
  HNObject hRecord = nullptr;
  NFRecordCreateEx(area.isPalm, area.width, area.height, 500, 500, 0, &hRecord);
  return hRecord;
}

// A record whose main set holds count minutiae spread over the area,
// written in place as the extractor writes them.
HNObject MakeRecord(NInt count, const Area& area) {
  HNObject hRecord = NewRecord(area);
  NFSubRecord& set = reinterpret_cast<NFRecord*>(hRecord)->SubRecord;
  nbase::ListEnsureCapacity(set.Minutiae, count);
  nbase::ListEnsureCapacity(set.MinutiaeNeighbors, count);
  const std::vector<NFMinutia> minutiae = SpreadMinutiae(count, area);
  std::copy(minutiae.begin(), minutiae.end(), set.Minutiae.Items);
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

void BM_SelectFinger(benchmark::State& state) { Select(state, kFinger); }
void BM_SelectPalm(benchmark::State& state) { Select(state, kPalm); }

// Arguments: the minutia count and the ridge-counts type.
void BM_AddPalmMinutiae(benchmark::State& state) {
  const auto count = static_cast<NInt>(state.range(0));
  const auto ridgeCountsType = static_cast<NInt>(state.range(1));
  const std::vector<NFMinutia> minutiae = SpreadMinutiae(count, kPalm);
  for (auto _ : state) {
    state.PauseTiming();
    HNObject hRecord = NewRecord(kPalm);
    NFRecordSetRidgeCountsType(hRecord, ridgeCountsType);
    state.ResumeTiming();
    for (const NFMinutia& minutia : minutiae) NFRecordAddMinutia(hRecord, &minutia);
    NInt neighborCount = 0;
    NFRecordGetMinutiaNeighborCount(hRecord, 0, &neighborCount);
    benchmark::DoNotOptimize(neighborCount);
    state.PauseTiming();
    NObjectFree(hRecord);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_SelectFinger)->Arg(60)->Arg(255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectPalm)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddPalmMinutiae)
    ->ArgsProduct({{4000}, {1, 2, 5, 6}})
    ->ArgNames({"minutiae", "type"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
