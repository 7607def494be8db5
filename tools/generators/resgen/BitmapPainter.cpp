#include "resgen/BitmapPainter.h"

#include <algorithm>
#include <string>

#include "bytes/ByteCursor.h"

namespace resgen {
namespace {

class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width), height_(height), rgb_(static_cast<std::size_t>(width) * height, 0) {}

  void Fill(int x, int y, int cx, int cy, std::uint32_t rgb) {
    for (int row = y; row < y + cy; ++row) {
      std::fill_n(rgb_.begin() + static_cast<std::ptrdiff_t>(row) * width_ + x, cx, rgb);
    }
  }

  void Outline(int x, int y, int cx, int cy, std::uint32_t rgb) {
    Fill(x, y, cx, 1, rgb);
    Fill(x, y + cy - 1, cx, 1, rgb);
    Fill(x, y, 1, cy, rgb);
    Fill(x + cx - 1, y, 1, cy, rgb);
  }

  // Paints the cells marked 'x' of a cx-wide pattern whose top left is (x, y).
  void Mask(int x, int y, int cx, const std::string& cells, std::uint32_t rgb) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] != 'x') continue;
      const int column = x + static_cast<int>(i) % cx;
      const int row = y + static_cast<int>(i) / cx;
      rgb_[static_cast<std::size_t>(row) * width_ + column] = rgb;
    }
  }

  // A centred area of the given size, clipped to at least one pixel.
  void Centred(int cx, int cy, std::uint32_t rgb) {
    cx = std::clamp(cx, 1, width_);
    cy = std::clamp(cy, 1, height_);
    Fill((width_ - cx) / 2, (height_ - cy) / 2, cx, cy, rgb);
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t At(int x, int y) const { return rgb_[static_cast<std::size_t>(y) * width_ + x]; }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> rgb_;  // 0xRRGGBB, top row first
};

void Draw(Canvas& canvas, const DrawStep& step) {
  const int shorter = std::min(canvas.Width(), canvas.Height());
  switch (step.op) {
    case DrawOp::kFill: canvas.Fill(0, 0, canvas.Width(), canvas.Height(), step.rgb); break;
    case DrawOp::kRect:
    case DrawOp::kRow: canvas.Fill(step.x, step.y, step.cx, step.cy, step.rgb); break;
    case DrawOp::kBox: canvas.Outline(step.x, step.y, step.cx, step.cy, step.rgb); break;
    case DrawOp::kDot: canvas.Centred(shorter / 3, shorter / 3, step.rgb); break;
    case DrawOp::kMask: canvas.Mask(step.x, step.y, step.cx, step.cells, step.rgb); break;
  }
}

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dots per inch

}  // namespace

std::vector<std::uint8_t> PaintDib(const BitmapDrawing& bitmap) {
  Canvas canvas(bitmap.width, bitmap.height);
  for (const DrawStep& step : bitmap.steps) Draw(canvas, step);

  const std::uint32_t stride = (static_cast<std::uint32_t>(bitmap.width) * 3 + 3) & ~3u;
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(bitmap.height);
  std::vector<std::uint8_t> dib;
  dib.reserve(kInfoHeaderSize + imageSize);
  nbase::ByteAppender out(dib);
  out.PutU32(kInfoHeaderSize);
  out.PutU32(static_cast<std::uint32_t>(bitmap.width));
  out.PutU32(static_cast<std::uint32_t>(bitmap.height));  // positive: bottom row first
  out.PutU16(1);                                          // planes
  out.PutU16(kBitsPerPixel);
  out.PutU32(kUncompressed);
  out.PutU32(imageSize);
  out.PutU32(static_cast<std::uint32_t>(kPixelsPerMetre));
  out.PutU32(static_cast<std::uint32_t>(kPixelsPerMetre));
  out.PutU32(0);  // colours used: none, no palette
  out.PutU32(0);  // important colours
  for (int y = bitmap.height - 1; y >= 0; --y) {
    for (int x = 0; x < bitmap.width; ++x) {
      const std::uint32_t rgb = canvas.At(x, y);
      out.PutU8(static_cast<std::uint8_t>(rgb));
      out.PutU8(static_cast<std::uint8_t>(rgb >> 8));
      out.PutU8(static_cast<std::uint8_t>(rgb >> 16));
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(bitmap.width) * 3; pad < stride; ++pad) {
      out.PutU8(0);
    }
  }
  return dib;
}

}  // namespace resgen
