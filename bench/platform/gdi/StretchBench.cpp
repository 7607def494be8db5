// StretchBlt of a 640 x 480 camera frame to 320 x 240 (COLORONCOLOR, the
// capture page's mode), 32-bit and 24-bit, against pixman's nearest filter
// and OpenCV's resize(INTER_NEAREST) on the same pixels into the same
// output, single-threaded; and the capture page's repaint (the stretch, a
// two-pixel frame, the eye line and a caption) on its own.
#include <pixman.h>

#include <cstdint>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>

#include "platform/GdiDrawing.h"
#include "platform/GdiText.h"
#include "support/PeerComparison.h"

namespace {

constexpr int kSourceWidth = 640;
constexpr int kSourceHeight = 480;
constexpr int kDestWidth = 320;
constexpr int kDestHeight = 240;

// Rows of a DIB are padded to whole 32-bit words. A row of 320 pixels at 24 bits is 7680 bits,
// which gives 240 words or 960 bytes with no padding; a row of 3 pixels is 72 bits and takes 12
// bytes instead of 9.
int Stride(int width, int bits) { return (width * bits + 31) / 32 * 4; }

// A top-down DIB section of varied pixels in a memory context of its own.
class Picture {
 public:
  Picture(int width, int height, int bits) : width_(width), height_(height), bits_(bits) {
    BITMAPINFO info = {};
    // The negative height makes the bitmap top-down, so row 0 comes first in memory. Pixman() and
    // Mat() hand out the same memory with a positive stride and rely on that order.
    info.bmiHeader = {
        sizeof(BITMAPINFOHEADER), width, -height, 1, WORD(bits), BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    // The pixel memory belongs to the bitmap: pixels_ is valid only until the destructor deletes
    // bitmap_.
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    bench::Check(bitmap_ != nullptr, "CreateDIBSection");
    pixels_ = static_cast<std::uint8_t*>(pixels);
    // The seed is fixed, so pictures of equal size and depth start with the same bytes and each
    // contender scales the same source. Each byte comes from bits 16 to 23, because the low bits
    // of such a generator repeat after short periods.
    std::uint32_t state = 12345;
    for (int i = 0; i < Stride(width, bits) * height; ++i) {
      state = state * 1103515245u + 12345u;
      pixels_[i] = static_cast<std::uint8_t>(state >> 16);
    }
    dc_ = CreateCompatibleDC(nullptr);
    // The context's original bitmap is kept so that the destructor can put it back.
    previous_ = SelectObject(dc_, bitmap_);
  }
  // A copy would delete the same context and bitmap a second time.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() {
    // The bitmap has to leave the context before it is deleted, so the old one is selected back
    // first.
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }

  HDC dc() const { return dc_; }
  // Wraps the picture's own pixels in a new pixman image without copying them. The caller must
  // unref the image, and the Picture must outlive its use.
  pixman_image_t* Pixman() const {
    return pixman_image_create_bits(bits_ == 32 ? PIXMAN_x8r8g8b8 : PIXMAN_r8g8b8, width_, height_,
                                    reinterpret_cast<std::uint32_t*>(pixels_),
                                    Stride(width_, bits_));
  }
  // A view of the same pixels, not a copy: the matrix does not free them and must not be used
  // after the Picture is gone. The stride is passed because rows may end in padding.
  cv::Mat Mat() const {
    return cv::Mat(height_, width_, bits_ == 32 ? CV_8UC4 : CV_8UC3, pixels_,
                   static_cast<std::size_t>(Stride(width_, bits_)));
  }

 private:
  int width_;
  int height_;
  int bits_;
  HBITMAP bitmap_ = nullptr;
  std::uint8_t* pixels_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

void Ours(benchmark::State& state, int bits) {
  const Picture source(kSourceWidth, kSourceHeight, bits);
  const Picture dest(kDestWidth, kDestHeight, bits);
  // StretchBlt takes its mode from the destination context. COLORONCOLOR drops the surplus rows
  // and columns instead of combining them, which makes nearest-neighbour filters fair peers.
  SetStretchBltMode(dest.dc(), COLORONCOLOR);
  for (auto _ : state) {
    bench::Check(StretchBlt(dest.dc(), 0, 0, kDestWidth, kDestHeight, source.dc(), 0, 0,
                            kSourceWidth, kSourceHeight, SRCCOPY) != FALSE,
                 "StretchBlt");
    benchmark::ClobberMemory();
  }
  // The count is of output pixels, 320 x 240 = 76800, and the peers pass the same figure, so the
  // rates compare directly.
  bench::CountPixels(state, kDestWidth * kDestHeight);
}

void PeerPixman(benchmark::State& state, int bits) {
  const Picture source(kSourceWidth, kSourceHeight, bits);
  const Picture dest(kDestWidth, kDestHeight, bits);
  pixman_image_t* from = source.Pixman();
  pixman_image_t* to = dest.Pixman();
  pixman_transform_t scale;
  // A pixman transform maps destination coordinates to source ones, so halving the picture takes a
  // factor of 640 / 320 = 2.0, not 0.5.
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(double(kSourceWidth) / kDestWidth),
                              pixman_double_to_fixed(double(kSourceHeight) / kDestHeight));
  pixman_image_set_transform(from, &scale);
  pixman_image_set_filter(from, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, kDestWidth,
                             kDestHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(from);
  pixman_image_unref(to);
  bench::CountPixels(state, kDestWidth * kDestHeight);
}

void PeerOpenCv(benchmark::State& state, int bits) {
  const Picture source(kSourceWidth, kSourceHeight, bits);
  const Picture dest(kDestWidth, kDestHeight, bits);
  const cv::Mat from = source.Mat();
  cv::Mat to = dest.Mat();
  for (auto _ : state) {
    // The output already has the requested size and type, so resize writes into dest's pixels
    // instead of allocating a new matrix. The zero factors make it derive the scale from the two
    // sizes.
    cv::resize(from, to, to.size(), 0, 0, cv::INTER_NEAREST);
    benchmark::ClobberMemory();
  }
  bench::CountPixels(state, kDestWidth * kDestHeight);
}

// The capture page's picture: the frame stretched into the view, the face's
// two-pixel frame, the eye line and the caption under the face.
void CaptureRepaint(benchmark::State& state) {
  const Picture source(kSourceWidth, kSourceHeight, 32);
  const Picture dest(kDestWidth, kDestHeight, 32);
  const HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  const HFONT font = CreateFontW(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Arial");
  SelectObject(dest.dc(), pen);
  SelectObject(dest.dc(), font);
  SetBkMode(dest.dc(), TRANSPARENT);
  SetTextColor(dest.dc(), RGB(0, 255, 0));
  for (auto _ : state) {
    SetStretchBltMode(dest.dc(), COLORONCOLOR);
    StretchBlt(dest.dc(), 0, 0, kDestWidth, kDestHeight + 1, source.dc(), 0, 0, kSourceWidth,
               kSourceHeight, SRCCOPY);
    RECT face = {100, 60, 220, 190};
    FrameRect(dest.dc(), &face, green);
    // FrameRect draws a border one unit wide, so a second one a pixel further in, {101, 61, 219,
    // 189}, makes the frame two pixels thick. The caption below is placed from this inner
    // rectangle: its top is 189 + 3 = 192 and its bottom 189 + 23 = 212.
    face = {face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    FrameRect(dest.dc(), &face, green);
    MoveToEx(dest.dc(), 130, 100, nullptr);
    LineTo(dest.dc(), 190, 102);
    RECT caption = {face.left, face.bottom + 3, face.right, face.bottom + 23};
    DrawTextW(dest.dc(), L"Face found", -1, &caption, DT_CENTER | DT_NOCLIP);
    benchmark::ClobberMemory();
  }
  // Stock objects replace the pen and the font, since a pen or font should not be deleted while a
  // context has it selected. The brush was only passed to FrameRect and was never selected.
  SelectObject(dest.dc(), GetStockObject(BLACK_PEN));
  SelectObject(dest.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(green);
  DeleteObject(pen);
  DeleteObject(font);
  bench::CountPixels(state, kDestWidth * kDestHeight);
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  // Ours is registered once per depth and compared twice, once with each peer. The names given to
  // Compare must be the registered ones, such as "Stretch/ours/32bit".
  for (const int bits : {32, 24}) {
    const std::string suffix = "/" + std::to_string(bits) + "bit";
    const std::string ours = "Stretch/ours" + suffix;
    const std::string pixman = "Stretch/pixman" + suffix;
    const std::string opencv = "Stretch/opencv" + suffix;
    benchmark::RegisterBenchmark(ours.c_str(), Ours, bits);
    benchmark::RegisterBenchmark(pixman.c_str(), PeerPixman, bits);
    benchmark::RegisterBenchmark(opencv.c_str(), PeerOpenCv, bits);
    reporter.Compare({ours + " (640x480 to 320x240, pixman nearest)", ours, pixman});
    reporter.Compare({ours + " (640x480 to 320x240, cv::resize nearest)", ours, opencv});
  }
  benchmark::RegisterBenchmark("CaptureRepaint/ours", CaptureRepaint)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  // Keeps OpenCV from spreading the resize over several threads, so that one thread's work is
  // compared with one thread's.
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
