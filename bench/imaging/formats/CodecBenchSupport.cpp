/*
 * Draws one test photo from a formula with a fixed seed, so each run codes the same pixels, and
 * times codec calls on it. Saved turns the photo into a file in memory, OursLoad decodes such a
 * file in a loop, and OursSave encodes the photo in a loop. The codec comes in as a function
 * pointer, so the formats share these loops.
 */
#include "formats/CodecBenchSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "NMemory.h"
#include "support/PeerComparison.h"

namespace codecbench {

using bench::Check;

PhotoImage::PhotoImage() {
  Check(NImageCreate(NPF_RGB24, kWidth, kHeight, 0, 96, 96, &handle_) == N_OK, "NImageCreate");
  const NImage& image = nraster::ImageOf(handle_);
  std::uint32_t state = 2026;
  for (NUInt y = 0; y < kHeight; ++y) {
    NByte* row = nraster::RowOf(image, 0, y);
    for (NUInt x = 0; x < kWidth; ++x) {
      state = state * 1103515245u + 12345u;
      // The top four bits give 0 to 15, so the noise runs from -8 to 7; the low bits of such a
      // generator repeat after short periods.
      const int noise = static_cast<int>(state >> 28) - 8;
      const double shade = 110 + 70 * std::sin(x / 157.0) * std::cos(y / 93.0);
      const int edge = ((x / 240 + y / 180) % 2) * 40;
      for (int c = 0; c < 3; ++c) {
        // Values stay within 32 to 248, so the clamp is only a guard: green peaks at 180 + 40 + 25
        // + 3.
        const int value = static_cast<int>(shade) + edge * (c == 1) + 25 * c + noise / (c + 1);
        row[3 * x + c] = static_cast<NByte>(std::clamp(value, 0, 255));
      }
    }
  }
}

const PhotoImage& Photo() {
  static const PhotoImage photo;
  return photo;
}

Bytes Saved(NResult (*save)(HNImage, NInt, void**, NSizeType*), NInt option) {
  void* buffer = nullptr;
  NSizeType size = 0;
  Check(save(Photo().handle(), option, &buffer, &size) == N_OK, "save");
  Bytes bytes(static_cast<unsigned char*>(buffer), static_cast<unsigned char*>(buffer) + size);
  NFree(buffer);
  return bytes;
}

void OursLoad(benchmark::State& state, NResult (*load)(const void*, NSizeType, HNImage*),
              const Bytes& (*file)()) {
  // Fetched before the loop, so that making the file is not timed.
  const Bytes& bytes = file();
  for (auto _ : state) {
    HNImage image = nullptr;
    Check(load(bytes.data(), static_cast<NSizeType>(bytes.size()), &image) == N_OK, "load");
    benchmark::DoNotOptimize(image);
    NObjectFree(image);
  }
  bench::CountPixels(state, kPixels);
}

void OursSave(benchmark::State& state, NResult (*save)(HNImage, NInt, void**, NSizeType*),
              NInt option) {
  for (auto _ : state) {
    void* buffer = nullptr;
    NSizeType size = 0;
    Check(save(Photo().handle(), option, &buffer, &size) == N_OK, "save");
    benchmark::DoNotOptimize(buffer);
    NFree(buffer);
  }
  bench::CountPixels(state, kPixels);
}

}  // namespace codecbench
