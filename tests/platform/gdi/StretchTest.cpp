// StretchBlt and TransparentBlt: destination pixel d takes source pixel
// floor(d * sourceSize / destSize) on each axis.
#include "platform/gdi/Canvas.h"
#include "platform/GdiDrawing.h"
#include "platform/GdiRegions.h"

namespace gditest {
namespace {

using StretchTest = GdiTest;

// A colour of its own for every pixel of a 640 x 480 picture.
std::uint32_t PictureMark(LONG x, LONG y) {
  // Red and green hold the coordinates modulo 256, and blue tells apart the blocks where they
  // repeat. Pixel (300, 260) gives red 4, green 44 and blue 1 * 16 + 1 = 17, so 0x042C11. A wrong
  // pixel in a failure message thus shows where it was taken from.
  return std::uint32_t(y % 256) << 16 | std::uint32_t(x % 256) << 8 |
         std::uint32_t(x / 256 * 16 + y / 256);
}

void Paint(Canvas& canvas, WORD bits) {
  for (LONG y = 0; y < canvas.height(); ++y) {
    for (LONG x = 0; x < canvas.width(); ++x) {
      const std::uint32_t color = PictureMark(x, y);
      if (bits == 32) {
        canvas.at(x, y) = color;
      } else {
        // A 24-bit pixel takes three bytes in the order blue, green, red, so it is written through
        // the row and not as a 32-bit value.
        BYTE* pixel = canvas.Row(y) + 3 * x;
        pixel[0] = BYTE(color), pixel[1] = BYTE(color >> 8), pixel[2] = BYTE(color >> 16);
      }
    }
  }
}

TEST_F(StretchTest, EveryDestinationPixelTakesItsNearestSourcePixel) {
  struct Case {
    const char* name;
    LONG sourceWidth, sourceHeight;
    WORD sourceBits;
    RECT dest;  // x, y, width, height
    LONG canvasWidth, canvasHeight;
    RECT clip;
    DWORD rop;
  };
  const Case cases[] = {
      {"halved", 640, 480, 32, {0, 0, 320, 240}, 320, 240, {0, 0, 320, 240}, SRCCOPY},
      {"to 79 x 59", 640, 480, 32, {0, 0, 79, 59}, 79, 59, {0, 0, 79, 59}, SRCCOPY},
      {"upscaled by 3", 40, 30, 32, {0, 0, 120, 90}, 120, 90, {0, 0, 120, 90}, SRCCOPY},
      {"24-bit into 32-bit", 640, 480, 24, {0, 0, 320, 240}, 320, 240, {0, 0, 320, 240}, SRCCOPY},
      {"clipped destination", 64, 48, 32, {-10, -7, 100, 80}, 60, 50, {5, 3, 40, 30}, SRCCOPY},
      {"through SRCINVERT", 30, 20, 32, {2, 1, 50, 33}, 60, 40, {0, 0, 60, 40}, SRCINVERT},
  };
  for (const Case& c : cases) {
    Canvas source(c.sourceWidth, c.sourceHeight, c.sourceBits);
    Paint(source, c.sourceBits);
    Canvas dest(c.canvasWidth, c.canvasHeight);
    constexpr std::uint32_t kBefore = 0x123456;
    // The colour is neither black nor zero, so untouched pixels can be recognised and SRCINVERT
    // has something to combine with.
    dest.Fill([](LONG, LONG) { return kBefore; });
    IntersectClipRect(dest.dc(), c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    ASSERT_TRUE(StretchBlt(dest.dc(), c.dest.left, c.dest.top, c.dest.right, c.dest.bottom,
                           source.dc(), 0, 0, c.sourceWidth, c.sourceHeight, c.rop))
        << c.name;
    for (LONG y = 0; y < c.canvasHeight; ++y) {
      for (LONG x = 0; x < c.canvasWidth; ++x) {
        // Offsets count from the corner of the destination rectangle and not from the clip, so
        // clipping must not shift the picture. In the clipped case x = 5 gives u = 15, which takes
        // source column 15 * 64 / 100 = 9.
        const LONG u = x - c.dest.left;
        const LONG v = y - c.dest.top;
        const bool drawn = x >= c.clip.left && x < c.clip.right && y >= c.clip.top &&
                           y < c.clip.bottom && u >= 0 && u < c.dest.right && v >= 0 &&
                           v < c.dest.bottom;
        std::uint32_t expected = kBefore;
        if (drawn) {
          // Both offsets are non-negative here, so integer division rounds down as the mapping
          // requires. At 79 wide, u = 40 takes column 40 * 640 / 79 = 324.
          expected =
              PictureMark(u * c.sourceWidth / c.dest.right, v * c.sourceHeight / c.dest.bottom);
          if (c.rop == SRCINVERT) expected ^= kBefore;
        }
        ASSERT_EQ(dest.at(x, y) & 0xFFFFFF, expected) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(StretchTest, SourcePixelsOutsideTheSourceLeaveTheDestination) {
  Canvas source(4, 4);
  source.Fill([](LONG, LONG) { return 0xFFFFFFu; });
  Canvas dest(8, 8);
  // The source rectangle starts at (2, 2) and reaches to 6 in a bitmap of 4. Destination columns 0
  // to 3 take source columns 2 and 3, while 4 to 7 would take 4 and 5, which do not exist. The
  // same holds for rows.
  ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 8, 8, source.dc(), 2, 2, 4, 4, SRCCOPY));
  EXPECT_EQ(dest.InkBox(0), (RECT{0, 0, 4, 4}));
}

TEST_F(StretchTest, SizesThatAreNotPositiveDrawNothing) {
  Canvas source(4, 4);
  source.Fill([](LONG, LONG) { return 0xFFFFFFu; });
  Canvas dest(4, 4);
  // Each pair has one size that is zero or negative, on either side. A negative size is an error
  // here and does not mirror the picture.
  for (const auto& [width, sourceWidth] : {std::pair{4, 0}, {0, 4}, {-4, 4}, {4, -4}}) {
    SetLastError(0);
    EXPECT_FALSE(StretchBlt(dest.dc(), 0, 0, width, 4, source.dc(), 0, 0, sourceWidth, 4, SRCCOPY));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    EXPECT_FALSE(TransparentBlt(dest.dc(), 0, 0, width, 4, source.dc(), 0, 0, sourceWidth, 4, 0));
  }
  EXPECT_FALSE(StretchBlt(dest.dc(), 0, 0, 4, 4, nullptr, 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  // The source is all white, so even a single pixel drawn by one of the refused calls would show.
  EXPECT_EQ(dest.InkBox(0), (RECT{0, 0, 0, 0}));
}

TEST_F(StretchTest, TransparentBltLeavesOutTheKeyColourPlainAndStretched) {
  // Written as a canvas pixel, with blue in the low byte. The calls below pass the key as a
  // COLORREF, where blue is the high byte, so the two forms match only if the byte order is
  // converted.
  constexpr std::uint32_t kKey = 0x000001;  // RGB(0, 0, 1)
  constexpr std::uint32_t kBefore = 0x808080;
  Canvas source(3, 2);
  // Key, red, key / green, key, blue.
  const std::uint32_t pixels[2][3] = {{kKey, 0xFF0000, kKey}, {0x00FF00, kKey, 0x0000FF}};
  source.Fill([&](LONG x, LONG y) { return pixels[y][x]; });

  Canvas plain(3, 2);
  plain.Fill([](LONG, LONG) { return kBefore; });
  ASSERT_TRUE(TransparentBlt(plain.dc(), 0, 0, 3, 2, source.dc(), 0, 0, 3, 2, RGB(0, 0, 1)));
  // The key pixels keep the grey that was there before. Pixels are listed row by row from the top.
  EXPECT_EQ(plain.Pixels(),
            (std::vector<std::uint32_t>{kBefore, 0xFF0000, kBefore, 0x00FF00, kBefore, 0x0000FF}));

  Canvas stretched(6, 2);
  stretched.Fill([](LONG, LONG) { return kBefore; });
  // At double width the columns 0 to 5 take source columns 0, 0, 1, 1, 2, 2. Source pixels are
  // picked whole and not blended, so no mixture with the key colour appears at the edges.
  ASSERT_TRUE(TransparentBlt(stretched.dc(), 0, 0, 6, 2, source.dc(), 0, 0, 3, 2, RGB(0, 0, 1)));
  EXPECT_EQ(stretched.Pixels(),
            (std::vector<std::uint32_t>{kBefore, kBefore, 0xFF0000, 0xFF0000, kBefore, kBefore,
                                        0x00FF00, 0x00FF00, kBefore, kBefore, 0x0000FF, 0x0000FF}));
}

}  // namespace
}  // namespace gditest
