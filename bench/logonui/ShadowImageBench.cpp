// One shadow update's picture: the tile's 195 x 195 skin with its glow, and
// a 533 x 325 wizard page with its hard band.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "controls/shadow/ShadowImage.h"

namespace {

using zandrel::RowSpan;
using zandrel::ShadowImage;
using zandrel::ShadowParameters;

// The shape is a plain rectangle, each row spanning 0 to width. Spans, pixel buffer and renderer
// are made once before the loop, so only Render is timed.
void RenderShadow(benchmark::State& state, int width, int height, ShadowParameters parameters) {
  const std::vector<RowSpan> rows(height, RowSpan{0, width});
  const int imageWidth = ShadowImage::ImageWidth(width, parameters);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(imageWidth) *
                                    ShadowImage::ImageHeight(height, parameters));
  ShadowImage renderer;
  for (auto _ : state) {
    // The buffer goes with imageWidth, which sized it, not with the shape's own width.
    renderer.Render(rows, width, parameters, {pixels.data(), imageWidth});
    benchmark::DoNotOptimize(pixels.data());
    // With the buffer's address escaped above, this makes its pixels count as read, so the
    // compiler must keep Render's stores.
    benchmark::ClobberMemory();
  }
}

// Sizes and parameters here and in BM_WizardShadow equal those in ShadowUpdateBench.cpp; change
// them together, or the picture's share of a whole update can't be compared.
void BM_TileShadow(benchmark::State& state) {
  RenderShadow(state, 195, 195, {1, 20, 20, 200, 0, 0, RGB(255, 255, 255)});
}
void BM_WizardShadow(benchmark::State& state) {
  RenderShadow(state, 533, 325, {1, 0, 0, 70, 7, 7, RGB(44, 44, 88)});
}

BENCHMARK(BM_TileShadow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WizardShadow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
