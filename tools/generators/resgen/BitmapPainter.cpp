#include "resgen/BitmapPainter.h"

#include <algorithm>
#include <cmath>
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

  // Blends `rgb` into each pixel of the box by the share of the pixel that
  // `inside(x, y)` covers, sampled on a grid, so that round and slanted
  // edges step smoothly into what is under them. The box is in pixel
  // coordinates (pixel (i, j) spans [i, i + 1) x [j, j + 1)) and is cut to
  // the image.
  template <typename Inside>
  void Cover(double left, double top, double right, double bottom, std::uint32_t rgb,
             Inside inside) {
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(right)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        int covered = 0;
        for (int sy = 0; sy < kGrid; ++sy) {
          for (int sx = 0; sx < kGrid; ++sx) {
            covered += inside(x + (sx + 0.5) / kGrid, y + (sy + 0.5) / kGrid) ? 1 : 0;
          }
        }
        std::uint32_t& pixel = rgb_[static_cast<std::size_t>(y) * width_ + x];
        pixel = Blend(pixel, rgb, covered);
      }
    }
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t At(int x, int y) const { return rgb_[static_cast<std::size_t>(y) * width_ + x]; }

 private:
  static constexpr int kGrid = 4;  // samples per side of a pixel
  static constexpr int kSamples = kGrid * kGrid;

  // `over` on `under` where `covered` of the samples are, channel by channel.
  static std::uint32_t Blend(std::uint32_t under, std::uint32_t over, int covered) {
    std::uint32_t blended = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int a = static_cast<int>((under >> shift) & 0xFF);
      const int b = static_cast<int>((over >> shift) & 0xFF);
      const int mixed = (a * (kSamples - covered) + b * covered + kSamples / 2) / kSamples;
      blended |= static_cast<std::uint32_t>(mixed) << shift;
    }
    return blended;
  }

  int width_;
  int height_;
  std::vector<std::uint32_t> rgb_;  // 0xRRGGBB, top row first
};

struct Spot {
  double x, y;
};

// Where a step's point lies: the centre of its pixel.
Spot CentreOf(PixelPoint point) { return {point.x + 0.5, point.y + 0.5}; }

// Which side of the edge a to b the spot lies on: positive to its left as
// rows run down, 0 on it.
double Side(Spot a, Spot b, Spot p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

void Disc(Canvas& canvas, const DrawStep& step) {
  const double radius = step.cx / 2.0;
  const Spot centre{step.x + radius, step.y + radius};
  canvas.Cover(step.x, step.y, step.x + step.cx, step.y + step.cy, step.rgb,
               [&](double x, double y) {
                 const double dx = x - centre.x, dy = y - centre.y;
                 return dx * dx + dy * dy <= radius * radius;
               });
}

void Triangle(Canvas& canvas, const DrawStep& step) {
  const Spot a = CentreOf(step.points[0]), b = CentreOf(step.points[1]), c = CentreOf(step.points[2]);
  canvas.Cover(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
               std::max({a.y, b.y, c.y}), step.rgb, [&](double x, double y) {
                 const Spot p{x, y};
                 const double ab = Side(a, b, p), bc = Side(b, c, p), ca = Side(c, a, p);
                 // Inside when on the same side of all three edges, whichever
                 // way round the corners are written.
                 return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
               });
}

// A stroke of the step's thickness between its ends, with round ends.
void Line(Canvas& canvas, const DrawStep& step) {
  const Spot a = CentreOf(step.points[0]), b = CentreOf(step.points[1]);
  const double half = step.thickness / 2.0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  canvas.Cover(std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
               std::max(a.y, b.y) + half, step.rgb, [&](double x, double y) {
                 // The nearest point of the segment to (x, y).
                 const double t = lengthSquared == 0
                                      ? 0
                                      : std::clamp(((x - a.x) * dx + (y - a.y) * dy) / lengthSquared,
                                                   0.0, 1.0);
                 const double ex = x - (a.x + t * dx), ey = y - (a.y + t * dy);
                 return ex * ex + ey * ey <= half * half;
               });
}

void Draw(Canvas& canvas, const DrawStep& step) {
  switch (step.op) {
    case DrawOp::kFill: canvas.Fill(0, 0, canvas.Width(), canvas.Height(), step.rgb); break;
    case DrawOp::kRect:
    case DrawOp::kRow: canvas.Fill(step.x, step.y, step.cx, step.cy, step.rgb); break;
    case DrawOp::kBox: canvas.Outline(step.x, step.y, step.cx, step.cy, step.rgb); break;
    case DrawOp::kMask: canvas.Mask(step.x, step.y, step.cx, step.cells, step.rgb); break;
    case DrawOp::kDisc: Disc(canvas, step); break;
    case DrawOp::kTriangle: Triangle(canvas, step); break;
    case DrawOp::kLine: Line(canvas, step); break;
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
