// The block-orientation grid code against zlib on the same grids: 128 x 128
// smooth orientation fields as a fingerprint's blocks give them (directions
// turning slowly around a core, no orientation outside the finger). Each
// iteration packs or unpacks one grid; zlib works through one stream per
// benchmark, reset between grids, as a codec that stores many grids would
// keep it. The counters give the stored bytes per grid and their ratio to the
// raw 16384; the summary sets the bytes beside the blocks per second of ours
// and zlib's, each from its fastest repetition.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "BioRecords.h"
#include "support/PeerComparison.h"

namespace {

constexpr int kSide = 128;
constexpr int kCells = kSide * kSide;
constexpr int kGridCount = 8;
constexpr double kPi = 3.14159265358979323846;

using Grid = std::vector<NByte>;

// Directions in steps of 1.5 degrees over half a turn, as ridges have no
// sense of direction; the finger is an ellipse and its core moves per grid.
Grid SmoothField(int index) {
  Grid grid(kCells, 255);
  const double coreX = 50 + 4 * index;
  const double coreY = 55 + 2 * index;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const double ex = (x - 64.0) / 52;
      const double ey = (y - 60.0) / 62;
      if (ex * ex + ey * ey > 1) continue;
      const double turn = 0.5 * std::atan2(y - coreY, x - coreX) + 0.004 * (x + y) + kPi;
      const double steps = std::fmod(turn * 120 / kPi, 120.0);
      grid[static_cast<std::size_t>(y * kSide + x)] = static_cast<NByte>(steps);
    }
  }
  return grid;
}

const std::vector<Grid>& Fields() {
  static const std::vector<Grid> fields = [] {
    std::vector<Grid> made;
    for (int i = 0; i < kGridCount; ++i) made.push_back(SmoothField(i));
    return made;
  }();
  return fields;
}

void CountStored(benchmark::State& state, double storedBytes) {
  state.counters["bytes"] = storedBytes;
  state.counters["ratio"] = storedBytes / kCells;
  bench::CountPixels(state, kCells);
}

void OursPack(benchmark::State& state) {
  std::vector<std::uint8_t> packed(kCells + 2);
  double total = 0;
  int i = 0;
  for (auto _ : state) {
    uint16_t size = 0;
    NFRecordV1PackBO(kSide, kSide, Fields()[i++ % kGridCount].data(), packed.data(), &size);
    benchmark::DoNotOptimize(packed.data());
    total += size;
  }
  CountStored(state, total / static_cast<double>(state.iterations()));
}

void OursUnpack(benchmark::State& state) {
  std::vector<std::vector<std::uint8_t>> packed;
  double total = 0;
  for (const Grid& field : Fields()) {
    std::vector<std::uint8_t> bytes(kCells + 2);
    uint16_t size = 0;
    NFRecordV1PackBO(kSide, kSide, field.data(), bytes.data(), &size);
    bytes.resize(size);
    packed.push_back(std::move(bytes));
    total += size;
  }
  Grid grid(kCells);
  int i = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t>& bytes = packed[i++ % kGridCount];
    uint16_t consumed = 0;
    NFRecordV1UnpackBO(bytes.data() + 2, bytes.size() - 2, kSide, kSide, grid.data(), &consumed);
    benchmark::DoNotOptimize(grid.data());
  }
  CountStored(state, total / kGridCount);
}

void ZlibCompress(benchmark::State& state, int level) {
  z_stream stream{};
  if (deflateInit(&stream, level) != Z_OK) {
    state.SkipWithError("deflateInit failed");
    return;
  }
  std::vector<Bytef> compressed(deflateBound(&stream, kCells));
  double total = 0;
  int i = 0;
  for (auto _ : state) {
    deflateReset(&stream);
    stream.next_in = const_cast<Bytef*>(Fields()[i++ % kGridCount].data());
    stream.avail_in = kCells;
    stream.next_out = compressed.data();
    stream.avail_out = static_cast<uInt>(compressed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
      state.SkipWithError("deflate failed");
      break;
    }
    benchmark::DoNotOptimize(compressed.data());
    total += static_cast<double>(stream.total_out);
  }
  deflateEnd(&stream);
  CountStored(state, total / static_cast<double>(state.iterations()));
}

void ZlibUncompress(benchmark::State& state, int level) {
  std::vector<std::vector<Bytef>> compressed;
  double total = 0;
  for (const Grid& field : Fields()) {
    std::vector<Bytef> bytes(compressBound(kCells));
    uLongf size = bytes.size();
    compress2(bytes.data(), &size, field.data(), kCells, level);
    bytes.resize(size);
    compressed.push_back(std::move(bytes));
    total += static_cast<double>(size);
  }
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    state.SkipWithError("inflateInit failed");
    return;
  }
  Grid grid(kCells);
  int i = 0;
  for (auto _ : state) {
    std::vector<Bytef>& bytes = compressed[i++ % kGridCount];
    inflateReset(&stream);
    stream.next_in = bytes.data();
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = grid.data();
    stream.avail_out = kCells;
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END) {
      state.SkipWithError("inflate failed");
      break;
    }
    benchmark::DoNotOptimize(grid.data());
  }
  inflateEnd(&stream);
  CountStored(state, total / kGridCount);
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  const auto unit = benchmark::kMicrosecond;
  benchmark::RegisterBenchmark("Pack/ours", OursPack)->Unit(unit);
  benchmark::RegisterBenchmark("Unpack/ours", OursUnpack)->Unit(unit);
  for (const auto& [name, level] : {std::pair{"zlib-1", 1}, std::pair{"zlib-6", 6}}) {
    const std::string pack = std::string("Pack/") + name;
    const std::string unpack = std::string("Unpack/") + name;
    benchmark::RegisterBenchmark(pack.c_str(), ZlibCompress, level)->Unit(unit);
    benchmark::RegisterBenchmark(unpack.c_str(), ZlibUncompress, level)->Unit(unit);
    reporter.Compare({.title = std::string("Pack 128x128 vs deflate level ") + std::to_string(level),
                      .ours = "Pack/ours",
                      .peer = pack,
                      .counter = "bytes"});
    reporter.Compare(
        {.title = std::string("Unpack 128x128 vs inflate of level ") + std::to_string(level),
         .ours = "Unpack/ours",
         .peer = unpack,
         .counter = "bytes"});
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunComparisons(argc, argv, RegisterBenchmarks); }
