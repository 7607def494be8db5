// BitBlt's plain copy between DIB sections of one format against pixman's
// SRC operator on the same rows: a wizard page's 533 x 325 (what
// UpdateLayeredWindow and a window context copy) and a 1024 x 768 screen at
// 32 bits, and the wizard page at 24 bits.
#include <pixman.h>

#include <cstdint>

#include "platform/GdiObjects.h"
#include "platform/WinGdi.h"
#include "support/PeerComparison.h"

namespace {

// Times BitBlt's copy of a whole surface against pixman's SRC operator on identically built
// buffers. A Section owns a bitmap, its bits and the memory context it is selected into; Ours
// copies through two contexts, while PeerPixman wraps the bits of two Sections as pixman images.
// RegisterBenchmarks binds both to one Case and pairs them by name, so the names given to Compare
// must match the registered ones exactly.
struct Case {
  int width;
  int height;
  WORD bits;
};

constexpr Case kPage32 = {533, 325, 32};
constexpr Case kScreen32 = {1024, 768, 32};
constexpr Case kPage24 = {533, 325, 24};

// A top-down DIB section of varied bytes in a memory context of its own.
class Section {
 public:
  explicit Section(const Case& c) : case_(c) {
    BITMAPINFO info = {};
    // The negative height puts the top row first in memory, so the pixman images can use the same
    // pointer with a positive stride.
    info.bmiHeader = {
        sizeof(BITMAPINFOHEADER), c.width, -c.height, 1, c.bits, BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    bench::Check(bitmap_ != nullptr, "CreateDIBSection");
    pixels_ = static_cast<BYTE*>(pixels);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < std::size_t(Stride()) * std::size_t(c.height); ++i) {
      state = state * 1103515245u + 12345u;
      // The top byte is taken because the low bits of this generator repeat after short periods.
      // The loop runs over whole strides, so row padding is filled too.
      pixels_[i] = BYTE(state >> 24);
    }
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
  }
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;
  ~Section() {
    // The old bitmap goes back first, since a bitmap still selected into a context cannot be
    // deleted.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }

  HDC dc() const { return dc_; }
  pixman_image_t* Pixman() const {
    const pixman_format_code_t format = case_.bits == 32 ? PIXMAN_a8r8g8b8 : PIXMAN_r8g8b8;
    // The image borrows the bits instead of copying them, so it must be released before its
    // Section is destroyed.
    return pixman_image_create_bits(format, case_.width, case_.height,
                                    reinterpret_cast<std::uint32_t*>(pixels_), Stride());
  }

 private:
  // Bytes per row, rounded up to the 4-byte boundary DIB rows need: 533 pixels at 24 bits are
  // 12792 bits, which gives 1600 bytes, one of them padding.
  int Stride() const { return (case_.width * case_.bits + 31) / 32 * 4; }

  Case case_;
  HBITMAP bitmap_ = nullptr;
  BYTE* pixels_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

void Ours(benchmark::State& state, Case c) {
  const Section source(c);
  const Section dest(c);
  for (auto _ : state) {
    bench::Check(BitBlt(dest.dc(), 0, 0, c.width, c.height, source.dc(), 0, 0, SRCCOPY) != FALSE,
                 "BitBlt");
    benchmark::ClobberMemory();
  }
  bench::CountPixels(state, double(c.width) * c.height);
}

void PeerPixman(benchmark::State& state, Case c) {
  const Section source(c);
  const Section dest(c);
  pixman_image_t* from = source.Pixman();
  pixman_image_t* to = dest.Pixman();
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, c.width, c.height);
    benchmark::ClobberMemory();
  }
  // Both images are released here, while the Sections holding their pixels are still alive.
  pixman_image_unref(to);
  pixman_image_unref(from);
  bench::CountPixels(state, double(c.width) * c.height);
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  benchmark::RegisterBenchmark("Blit/ours/32bit-533x325", Ours, kPage32);
  benchmark::RegisterBenchmark("Blit/pixman/32bit-533x325", PeerPixman, kPage32);
  benchmark::RegisterBenchmark("Blit/ours/32bit-1024x768", Ours, kScreen32);
  benchmark::RegisterBenchmark("Blit/pixman/32bit-1024x768", PeerPixman, kScreen32);
  benchmark::RegisterBenchmark("Blit/ours/24bit-533x325", Ours, kPage24);
  benchmark::RegisterBenchmark("Blit/pixman/24bit-533x325", PeerPixman, kPage24);
  reporter.Compare(
      {"32-bit copy 533x325 (pixman SRC)", "Blit/ours/32bit-533x325", "Blit/pixman/32bit-533x325"});
  reporter.Compare({"32-bit copy 1024x768 (pixman SRC)", "Blit/ours/32bit-1024x768",
                    "Blit/pixman/32bit-1024x768"});
  reporter.Compare(
      {"24-bit copy 533x325 (pixman SRC)", "Blit/ours/24bit-533x325", "Blit/pixman/24bit-533x325"});
}

}  // namespace

int main(int argc, char** argv) { return bench::RunComparisons(argc, argv, RegisterBenchmarks); }
