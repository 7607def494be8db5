// The compositor against pixman's source-over on the same pixels: a 533 x
// 325 per-pixel alpha layer (the logon tile's drop shadow's size) and a
// full-screen layer at constant alpha 150, each over a 1024 x 768 screen.
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "platform/GdiCompose.h"
#include "support/PeerComparison.h"

namespace {

using platform::gdi::ComposeLayer;
using platform::gdi::LayerBlend;

// Times blending one layer onto a full screen bitmap, through ComposeLayers and through pixman's
// OVER operator. Both sides build their Layers from the same seed, so they start from equal
// pixels, and a Case gives the layer's place, size, blend and constant alpha. The screen is not
// reset between passes: on both sides each pass blends over the result of the one before. Rates
// count the layer's pixels, not the screen's.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// A 32-bit DIB section of premultiplied pixels with varied alpha.
class Layer {
 public:
  Layer(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    bench::Check(bitmap_ != nullptr, "CreateDIBSection");
    pixels_ = static_cast<std::uint32_t*>(pixels);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i) {
      state = state * 1103515245u + 12345u;
      const std::uint32_t alpha = state >> 24;
      // Scaling by alpha keeps each colour no greater than its alpha, as premultiplied pixels
      // require: a gray of 200 at alpha 128 becomes 100, and the pixel is 0x80646464.
      const std::uint32_t gray = (state >> 8 & 0xFF) * alpha / 255;
      pixels_[i] = alpha << 24 | gray * 0x010101u;
    }
  }
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;
  // No method here selects the bitmap into a context, so deleting it is enough; this also ends the
  // life of the pixels.
  ~Layer() { DeleteObject(bitmap_); }

  HBITMAP bitmap() const { return bitmap_; }
  pixman_image_t* Pixman(pixman_format_code_t format) const {
    // At 32 bits a row needs no padding, so the stride is simply four bytes per pixel. The image
    // borrows the pixels and must not outlive the Layer.
    return pixman_image_create_bits(format, width_, height_, pixels_, width_ * 4);
  }

 private:
  int width_;
  int height_;
  HBITMAP bitmap_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
};

struct Case {
  int x;
  int y;
  int width;
  int height;
  LayerBlend blend;
  BYTE constantAlpha;
};

// The tile is centred on the screen: (1024 - 533) / 2 is 245 and (768 - 325) / 2 is 221, both
// rounded down.
constexpr Case kTile = {245, 221, 533, 325, LayerBlend::kPerPixelAlpha, 255};
constexpr Case kFullScreen = {0, 0, kScreenWidth, kScreenHeight, LayerBlend::kOpaque, 150};

void Ours(benchmark::State& state, Case c) {
  const Layer screen(kScreenWidth, kScreenHeight);
  const Layer layer(c.width, c.height);
  const ComposeLayer placed = {layer.bitmap(), c.x, c.y, nullptr, c.blend, c.constantAlpha, 0};
  for (auto _ : state) {
    bench::Check(platform::gdi::ComposeLayers(screen.bitmap(), &placed, 1) != FALSE,
                 "ComposeLayers");
    benchmark::ClobberMemory();
  }
  bench::CountPixels(state, double(c.width) * c.height);
}

void PeerPixman(benchmark::State& state, Case c) {
  const Layer screen(kScreenWidth, kScreenHeight);
  const Layer layer(c.width, c.height);
  pixman_image_t* dest = screen.Pixman(PIXMAN_x8r8g8b8);
  // An opaque layer's alpha byte is ignored, as the compositor ignores it.
  pixman_image_t* source =
      layer.Pixman(c.blend == LayerBlend::kOpaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8);
  // Multiplying by 257 stretches 8 bits to pixman's 16 exactly: 255 becomes 65535 and 150 becomes
  // 38550. Only the mask's alpha scales the source, so its colours can stay zero.
  const pixman_color_t maskColor = {0, 0, 0, std::uint16_t(c.constantAlpha * 257)};
  pixman_image_t* mask =
      c.constantAlpha == 255 ? nullptr : pixman_image_create_solid_fill(&maskColor);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, dest, 0, 0, 0, 0, c.x, c.y, c.width,
                             c.height);
    benchmark::ClobberMemory();
  }
  if (mask != nullptr) pixman_image_unref(mask);
  pixman_image_unref(source);
  pixman_image_unref(dest);
  bench::CountPixels(state, double(c.width) * c.height);
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  benchmark::RegisterBenchmark("Compose/ours/per-pixel-533x325", Ours, kTile);
  benchmark::RegisterBenchmark("Compose/pixman/per-pixel-533x325", PeerPixman, kTile);
  benchmark::RegisterBenchmark("Compose/ours/alpha150-1024x768", Ours, kFullScreen);
  benchmark::RegisterBenchmark("Compose/pixman/alpha150-1024x768", PeerPixman, kFullScreen);
  reporter.Compare({"per-pixel alpha 533x325 over 1024x768 (pixman OVER)",
                    "Compose/ours/per-pixel-533x325", "Compose/pixman/per-pixel-533x325"});
  reporter.Compare({"constant alpha 150, 1024x768 (pixman OVER, solid mask)",
                    "Compose/ours/alpha150-1024x768", "Compose/pixman/alpha150-1024x768"});
}

}  // namespace

int main(int argc, char** argv) { return bench::RunComparisons(argc, argv, RegisterBenchmarks); }
