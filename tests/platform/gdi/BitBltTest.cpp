// BitBlt between memory contexts: placement, clipping, formats and raster
// operations.
#include <cstring>
#include <functional>

#include "platform/gdi/Canvas.h"
#include "platform/ScreenContext.h"
#include "platform/WinDef.h"

namespace gditest {
namespace {

using BitBltTest = GdiTest;

// Gives each position its own colour: the row counts from bit 20 and the column from bit 8, so (2,
// 1) is 0x00200300. Adding 1 to both keeps even (0, 0) different from the 0 of an untouched pixel.
std::uint32_t Marked(LONG x, LONG y) { return 0x00100000u * (y + 1) + 0x100u * (x + 1); }

TEST_F(BitBltTest, CopiesARectangleBetweenMemoryContexts) {
  Canvas source(6, 5);
  Canvas dest(6, 5);
  source.Fill(Marked);
  ASSERT_TRUE(BitBlt(dest.dc(), 1, 2, 3, 2, source.dc(), 2, 1, SRCCOPY));
  for (LONG y = 0; y < 5; ++y) {
    for (LONG x = 0; x < 6; ++x) {
      // Destination (1, 2) takes source (2, 1), so a copied pixel comes from one column right and
      // one row up: (3, 3) holds the source's (4, 2).
      const bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
      EXPECT_EQ(dest.at(x, y), inside ? Marked(x + 1, y - 1) : 0u) << x << "," << y;
    }
  }
}

TEST_F(BitBltTest, RectanglesAreClippedToBothBitmaps) {
  Canvas source(4, 3);
  Canvas dest(6, 5);
  source.Fill(Marked);
  // From (-1, -1) on the destination: only what lies on both is copied.
  ASSERT_TRUE(BitBlt(dest.dc(), -1, -1, 10, 10, source.dc(), 0, 0, SRCCOPY));
  for (LONG y = 0; y < 5; ++y) {
    for (LONG x = 0; x < 6; ++x) {
      // The offset of -1 loses the source's first row and column. Its columns 1 to 3 land on 0 to
      // 2 and its rows 1 and 2 on 0 and 1, although 10 by 10 was asked for.
      const bool copied = x < 3 && y < 2;
      EXPECT_EQ(dest.at(x, y), copied ? Marked(x + 1, y + 1) : 0u) << x << "," << y;
    }
  }
  // Having nothing to draw counts as success: a width of 0, a height of -1 and, below, a rectangle
  // that starts at column 7 of a bitmap 6 wide.
  for (const auto& [width, height] : {std::pair{0, 3}, std::pair{3, -1}}) {
    EXPECT_TRUE(BitBlt(dest.dc(), 0, 0, width, height, source.dc(), 0, 0, WHITENESS));
  }
  EXPECT_TRUE(BitBlt(dest.dc(), 7, 0, 3, 3, source.dc(), 0, 0, WHITENESS));
  EXPECT_EQ(dest.at(5, 4), 0u);
}

TEST_F(BitBltTest, ACopyWithinOneBitmapReadsEachRowBeforeItIsOverwritten) {
  Canvas canvas(3, 4);
  canvas.Fill(Marked);
  // Moves the picture down one row onto itself. Copying from the top down without a buffer would
  // spread row 0 over all the rows.
  ASSERT_TRUE(BitBlt(canvas.dc(), 0, 1, 3, 3, canvas.dc(), 0, 0, SRCCOPY));
  for (LONG y = 1; y < 4; ++y) EXPECT_EQ(canvas.at(2, y), Marked(2, y - 1)) << y;
  // Now the overlap is within each row, where copying from left to right would repeat column 0.
  // Row 3 already holds the former row 2, hence the 2 in the expected marks.
  ASSERT_TRUE(BitBlt(canvas.dc(), 1, 0, 2, 4, canvas.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(canvas.at(2, 3), Marked(1, 2));
  EXPECT_EQ(canvas.at(1, 3), Marked(0, 2));
}

TEST_F(BitBltTest, RasterOperationsCombinePatternSourceAndDestination) {
  // The lowest bytes, 0x33 and 0x0F, bring together all four pairings of a source bit and a
  // destination bit, so operations on the two that differ give different results.
  constexpr std::uint32_t kSource = 0x00F0CC33;
  constexpr std::uint32_t kDest = 0x0055AA0F;
  // RGB() keeps red in the lowest byte, while a 32-bit pixel keeps blue there, so the brush's
  // 0x00030201 is drawn as 0x00010203.
  constexpr std::uint32_t kPattern = 0x00010203;  // RGB(1, 2, 3)
  // Operations work on all 32 bits, the unused top byte included: NOTSRCCOPY gives 0xFF0F33CC.
  // SRCERASE gives 0x00A04430.
  const struct {
    const char* name;
    DWORD rop;
    std::uint32_t expected;
  } cases[] = {
      {"SRCCOPY", SRCCOPY, kSource},
      {"NOTSRCCOPY", NOTSRCCOPY, ~kSource},
      {"SRCAND", SRCAND, kSource & kDest},
      {"SRCPAINT", SRCPAINT, kSource | kDest},
      {"SRCINVERT", SRCINVERT, kSource ^ kDest},
      {"SRCERASE", SRCERASE, kSource & ~kDest},
      {"MERGECOPY", MERGECOPY, kSource & kPattern},
      {"DSTINVERT", DSTINVERT, ~kDest},
      {"PATCOPY", PATCOPY, kPattern},
      {"PATINVERT", PATINVERT, kPattern ^ kDest},
      {"BLACKNESS", BLACKNESS, 0},
      {"WHITENESS", WHITENESS, 0xFFFFFFFF},
  };
  Canvas source(1, 1);
  Canvas dest(1, 1);
  const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  const HGDIOBJ white = SelectObject(dest.dc(), brush);
  source.at(0, 0) = kSource;
  for (const auto& c : cases) {
    // Set again each time, since several operations read the destination and would otherwise start
    // from the previous result.
    dest.at(0, 0) = kDest;
    ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, c.rop)) << c.name;
    EXPECT_EQ(dest.at(0, 0), c.expected) << c.name;
  }
  // Operations that do not read the source need no source context.
  dest.at(0, 0) = kDest;
  EXPECT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, nullptr, 0, 0, DSTINVERT));
  EXPECT_EQ(dest.at(0, 0), ~kDest);
  EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // The brush has to be out of the context before it is deleted, so the former one goes back
  // first.
  SelectObject(dest.dc(), white);
  EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(BitBltTest, ColoursAreMatchedToTheDestinationFormat) {
  Canvas source(3, 1);
  source.at(0, 0) = 0xFFFFFF;
  source.at(1, 0) = 0x000000;
  source.at(2, 0) = 0xFF0000;

  // An indexed destination takes the nearest entry of its table.
  Info info(3, 1, 8);
  info.header.biClrUsed = 3;
  // Table entries are blue, green, red, so this one is a red. White is nearest to entry 1, black
  // to entry 2 and pure red to entry 0, which gives the indices 1, 2, 0.
  info.colors[0] = {0, 0, 250, 0};
  info.colors[1] = {250, 250, 250, 0};
  info.colors[2] = {5, 5, 5, 0};
  void* bits = nullptr;
  // The bits belong to the bitmap, so they may be read only until it is deleted.
  const HBITMAP indexed = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
  // A monochrome one gets 1 where the source has the background colour.
  const HBITMAP monochrome = CreateBitmap(3, 1, 1, 1, nullptr);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ stock = SelectObject(dc, indexed);
  ASSERT_TRUE(BitBlt(dc, 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY));
  const auto* indices = static_cast<const BYTE*>(bits);
  EXPECT_EQ(indices[0], 1);
  EXPECT_EQ(indices[1], 2);
  EXPECT_EQ(indices[2], 0);

  SelectObject(dc, monochrome);
  ASSERT_TRUE(BitBlt(dc, 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY));
  BYTE row[2] = {};
  ASSERT_EQ(GetBitmapBits(monochrome, 2, row), 2);
  // The leftmost pixel is the highest bit. Only the white one matches the background, so the bits
  // are 1, 0, 0; rows are padded to 16 bits, hence the two bytes.
  EXPECT_EQ(row[0], 0x80);
  // And a monochrome source draws in the destination's text and background
  // colours, black and white.
  Canvas dest(3, 1);
  ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 3, 1, dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dest.at(0, 0), 0xFFFFFFu);
  EXPECT_EQ(dest.at(1, 0), 0u);
  // The pixel that was red comes back black: one bit a pixel kept only whether it matched the
  // background.
  EXPECT_EQ(dest.at(2, 0), 0u);

  SelectObject(dc, stock);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(indexed));
  EXPECT_TRUE(DeleteObject(monochrome));
}

TEST_F(BitBltTest, TheScreenIsNotDrawnOnYet) {
  Canvas canvas(2, 2);
  const HDC screen = GetDC(nullptr);
  EXPECT_FALSE(BitBlt(screen, 0, 0, 2, 2, canvas.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 2, 2, screen, 0, 0, SRCCOPY));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  // The same handle now fails for another reason: while it was held the screen was unsupported,
  // and once released it is no longer a valid context.
  EXPECT_FALSE(BitBlt(screen, 0, 0, 2, 2, canvas.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace gditest
