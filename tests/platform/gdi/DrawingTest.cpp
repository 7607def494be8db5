// Lines, filled and framed rectangles, pattern fills, the context's state,
// and the clip that every drawing call stays inside.
#include <functional>
#include <set>
#include <utility>

#include "platform/gdi/Canvas.h"
#include "platform/GdiDrawing.h"
#include "platform/GdiRegions.h"
#include "platform/GdiText.h"

namespace gditest {
namespace {

using DrawingTest = GdiTest;
using Pixel = std::pair<LONG, LONG>;

// Canvas pixels read as 0xRRGGBB, while a COLORREF keeps red in its low byte: RGB(255, 0, 0) is
// 0x0000FF as a COLORREF and comes back from the canvas as kRed.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;

// Compares the whole 32-bit value, so a pixel with the right colour but a non-zero top byte is not
// found. The set makes a comparison catch stray pixels as well as absent ones, whatever the order
// of drawing.
std::set<Pixel> PixelsOf(Canvas& canvas, std::uint32_t color) {
  std::set<Pixel> found;
  for (LONG y = 0; y < canvas.height(); ++y) {
    for (LONG x = 0; x < canvas.width(); ++x) {
      if (canvas.at(x, y) == color) found.insert({x, y});
    }
  }
  return found;
}

TEST_F(DrawingTest, LinesLeaveOutTheirEndPoint) {
  struct Case {
    const char* name;
    POINT from;
    POINT to;
    std::set<Pixel> pixels;
  };
  // On sloped lines the minor coordinate is rounded to the nearest pixel. For "shallow", y grows
  // by 2/5 a column: 0.4, 0.8, 1.2 and 1.6 at x = 1 to 4 become 0, 1, 1 and 2. Drawn backwards,
  // the same pixels are hit, except that (5, 2) is now the start and is drawn while (0, 0) is left
  // out.
  const Case cases[] = {
      {"horizontal", {1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {"vertical upwards", {2, 4}, {2, 1}, {{2, 4}, {2, 3}, {2, 2}}},
      {"diagonal", {0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"shallow", {0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {"shallow backwards", {5, 2}, {0, 0}, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
      {"steep", {1, 0}, {2, 3}, {{1, 0}, {1, 1}, {2, 2}}},
      {"a point", {3, 3}, {3, 3}, {}},
  };
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  for (const Case& c : cases) {
    // A fresh canvas for each case keeps the pixels of earlier lines out of the comparison.
    Canvas canvas(7, 6);
    const HGDIOBJ previous = SelectObject(canvas.dc(), pen);
    ASSERT_TRUE(MoveToEx(canvas.dc(), c.from.x, c.from.y, nullptr));
    ASSERT_TRUE(LineTo(canvas.dc(), c.to.x, c.to.y));
    EXPECT_EQ(PixelsOf(canvas, kRed), c.pixels) << c.name;
    POINT position = {};
    // MoveToEx hands back the position it replaces, which is how the test reads it. LineTo must
    // leave the position on the end point although that pixel is not drawn, so that the next
    // segment of a chain begins there and draws it once.
    MoveToEx(canvas.dc(), 0, 0, &position);
    EXPECT_EQ(position.x, c.to.x) << c.name;
    EXPECT_EQ(position.y, c.to.y) << c.name;
    // The pen outlives each canvas and a held pen cannot be deleted, so it is put back before the
    // final DeleteObject.
    SelectObject(canvas.dc(), previous);
  }
  EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(DrawingTest, AWidePenCoversItsWidthAndTheNullPenNothing) {
  Canvas canvas(8, 8);
  const HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
  const HGDIOBJ previous = SelectObject(canvas.dc(), pen);
  MoveToEx(canvas.dc(), 2, 4, nullptr);
  LineTo(canvas.dc(), 5, 4);
  // Squares of 3 centred on (2..4, 4): columns 1 to 5, rows 3 to 5.
  EXPECT_EQ(canvas.InkBox(0), (RECT{1, 3, 6, 6}));
  // Selecting the null pen also lets go of the wide one. Row 0 lies above the wide line's rows 3
  // to 5, so a zero there can only mean that the null pen left it alone.
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 7, 0);
  EXPECT_EQ(canvas.at(0, 0), 0u);
  SelectObject(canvas.dc(), previous);
  EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(DrawingTest, FillRectAndFrameRectDrawExactlyTheirPixels) {
  Canvas canvas(6, 5);
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT rect = {1, 1, 5, 4};
  // A system colour can stand in for a brush handle as its index plus one, which keeps index 0
  // distinct from a null handle. The fill has to come before the frame, or it would paint over the
  // red edge.
  ASSERT_TRUE(FillRect(canvas.dc(), &rect, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)));
  ASSERT_TRUE(FrameRect(canvas.dc(), &rect, red));
  for (LONG y = 0; y < 5; ++y) {
    for (LONG x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
      // The right and bottom of a RECT are exclusive, so {1, 1, 5, 4} ends at column 4 and row 3.
      // That leaves only (2, 2) and (3, 2) white inside the one-pixel frame.
      const bool edge = inside && (x == 1 || x == 4 || y == 1 || y == 3);
      EXPECT_EQ(canvas.at(x, y), edge ? kRed : inside ? kWhite : 0u) << x << "," << y;
    }
  }
  EXPECT_TRUE(DeleteObject(red));
}

TEST_F(DrawingTest, PatBltCombinesTheBrushWithTheDestination) {
  Canvas canvas(4, 2);
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const HGDIOBJ previous = SelectObject(canvas.dc(), red);
  ASSERT_TRUE(PatBlt(canvas.dc(), 0, 0, 2, 2, PATCOPY));
  // A negative width reaches to the left of the corner.
  ASSERT_TRUE(PatBlt(canvas.dc(), 4, 0, -1, 1, DSTINVERT));
  EXPECT_EQ(canvas.at(1, 1), kRed);
  // Column 2 lies between the brush's columns 0 and 1 and the inverted column 3. It would change
  // if the negative width were taken as positive or measured from the wrong side.
  EXPECT_EQ(canvas.at(2, 0), 0u);
  // Inverting a pixel may flip its unused top byte too, so only the three colour bytes are
  // compared.
  EXPECT_EQ(canvas.at(3, 0) & 0xFFFFFF, 0xFFFFFFu);
  // SRCCOPY needs a source bitmap, and PatBlt has only a brush and the destination, so the
  // operation is refused.
  EXPECT_FALSE(PatBlt(canvas.dc(), 0, 0, 1, 1, SRCCOPY));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  SelectObject(canvas.dc(), previous);
  EXPECT_TRUE(DeleteObject(red));
}

TEST_F(DrawingTest, RestoreDCGivesBackColoursModesClipAndObjects) {
  Canvas canvas(8, 8);
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SetTextColor(canvas.dc(), RGB(1, 2, 3));
  // Level 1 records the text colour set just above, with the other settings still at their
  // defaults. Everything changed from here on must be undone by the restore.
  const int level = SaveDC(canvas.dc());
  ASSERT_EQ(level, 1);
  const HGDIOBJ stockPen = SelectObject(canvas.dc(), pen);
  SetTextColor(canvas.dc(), RGB(9, 9, 9));
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetStretchBltMode(canvas.dc(), COLORONCOLOR);
  IntersectClipRect(canvas.dc(), 1, 1, 3, 3);
  ASSERT_EQ(SaveDC(canvas.dc()), 2);
  // A saved context holds its pen as a selection does.
  SelectObject(canvas.dc(), stockPen);
  // The pen is no longer selected, but the second save was made while it was, so that saved state
  // still keeps it from being deleted.
  EXPECT_FALSE(DeleteObject(pen));

  // Going back to level 1 also discards level 2, and with it the last hold on the pen. That is why
  // restoring level 2 fails below and the final DeleteObject succeeds.
  ASSERT_TRUE(RestoreDC(canvas.dc(), level));
  EXPECT_EQ(GetTextColor(canvas.dc()), RGB(1, 2, 3));
  EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
  EXPECT_EQ(GetStretchBltMode(canvas.dc()), BLACKONWHITE);
  RECT clip = {};
  EXPECT_EQ(GetClipBox(canvas.dc(), &clip), SIMPLEREGION);
  // No clip was set when level 1 was saved, so the clip box is the whole 8 by 8 bitmap again
  // instead of the 2 by 2 square.
  EXPECT_EQ(clip, (RECT{0, 0, 8, 8}));
  EXPECT_FALSE(RestoreDC(canvas.dc(), 2)) << "later saves are dropped";
  EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(DrawingTest, BadHandlesAndValuesAreRefused) {
  Canvas canvas(2, 2);
  const RECT rect = {0, 0, 1, 1};
  SetLastError(0);
  EXPECT_EQ(FillRect(nullptr, &rect, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), 0);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  // A live handle of the wrong kind is refused just like a null one: here a context is passed
  // where a brush belongs.
  EXPECT_EQ(FillRect(canvas.dc(), &rect, reinterpret_cast<HBRUSH>(canvas.dc())), 0);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  EXPECT_FALSE(LineTo(reinterpret_cast<HDC>(rect.right), 1, 1));
  EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
  // The background modes are TRANSPARENT (1) and OPAQUE (2). The return value is the previous
  // mode, never 0 on success, so 0 can report the failure.
  EXPECT_EQ(SetBkMode(canvas.dc(), 3), 0);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  EXPECT_EQ(CreatePen(7, 1, 0), nullptr);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  // An unknown index gives 0, which is also the value of black, so the result alone does not tell
  // the two apart.
  EXPECT_EQ(GetSysColor(99), 0u);
  // None of the refused calls may have left a pixel behind.
  EXPECT_EQ(canvas.InkBox(0), (RECT{0, 0, 0, 0}));
}

TEST_F(DrawingTest, HugeCoordinatesDrawOnlyWhatIsVisible) {
  Canvas canvas(16, 4);
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  const HGDIOBJ previous = SelectObject(canvas.dc(), pen);
  // Two billion steps if the line were walked whole.
  MoveToEx(canvas.dc(), -1'000'000'000, 2, nullptr);
  ASSERT_TRUE(LineTo(canvas.dc(), 1'000'000'000, 2));
  // Only the 16 columns of row 2 are in view. Clipping must not shift the line or lose its ends.
  EXPECT_EQ(PixelsOf(canvas, kRed).size(), 16u);
  // The rectangle is 4,000,000,000 wide, more than a 32-bit LONG can hold (2,147,483,647), so a
  // width taken before clipping would overflow.
  const RECT huge = {-2'000'000'000, -2'000'000'000, 2'000'000'000, 2'000'000'000};
  ASSERT_TRUE(FillRect(canvas.dc(), &huge, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)));
  // All 16 * 4 pixels are white, the red line included.
  EXPECT_EQ(PixelsOf(canvas, kWhite).size(), 64u);
  SelectObject(canvas.dc(), previous);
  EXPECT_TRUE(DeleteObject(pen));
}

// Every drawing call, aimed at the whole canvas and beyond.
using Draw = std::function<void(HDC dc, HDC source)>;

TEST_F(DrawingTest, EveryDrawingCallStaysInsideTheClip) {
  const RECT everything = {-5, -5, 40, 40};
  const std::pair<const char*, Draw> calls[] = {
      {"FillRect",
       [&](HDC dc, HDC) { FillRect(dc, &everything, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)); }},
      {"FrameRect",
       [&](HDC dc, HDC) {
         // FrameRect paints only edges, and those of the larger rectangle would miss the canvas
         // altogether. Here the top edge in row 2 and the bottom edge in row 13 cross the clip,
         // while the left edge at column 2 and the right edge at column 19 fall outside it.
         const RECT frame = {2, 2, 20, 14};
         FrameRect(dc, &frame, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
       }},
      {"PatBlt", [](HDC dc, HDC) { PatBlt(dc, -5, -5, 50, 50, WHITENESS); }},
      {"LineTo",
       [](HDC dc, HDC) {
         SelectObject(dc, GetStockObject(WHITE_PEN));
         for (int y = 0; y < 16; ++y) {
           // Each line starts left of the canvas, ends right of it and drops 3 rows, so it enters
           // and leaves the clip at slanted crossings.
           MoveToEx(dc, -3, y, nullptr);
           LineTo(dc, 30, y + 3);
         }
       }},
      {"BitBlt", [](HDC dc, HDC source) { BitBlt(dc, 0, 0, 24, 16, source, 0, 0, SRCCOPY); }},
      {"StretchBlt",
       [](HDC dc, HDC source) { StretchBlt(dc, -4, -4, 40, 30, source, 0, 0, 8, 8, SRCCOPY); }},
      {"TransparentBlt",
       [](HDC dc, HDC source) {
         // The source is all white and the key is another colour, so no pixel is skipped and the
         // clip alone limits the copy.
         TransparentBlt(dc, 0, 0, 24, 16, source, 0, 0, 24, 16, RGB(1, 2, 3));
       }},
      {"TextOutW",
       [](HDC dc, HDC) {
         SetTextColor(dc, RGB(255, 255, 255));
         for (int y = -6; y < 16; y += 6) TextOutW(dc, -3, y, L"MMMMMMMM", 8);
       }},
      {"DrawTextW DT_NOCLIP",
       [](HDC dc, HDC) {
         SetTextColor(dc, RGB(255, 255, 255));
         // The rectangle ends before the clip begins at (4, 2). With DT_NOCLIP the text runs past
         // it, so any ink inside the clip comes from that overflow.
         RECT rect = {-3, -3, 1, 1};
         DrawTextW(dc, L"WWWWWWWW\nWWWWWWWW", -1, &rect, DT_NOCLIP);
       }},
  };
  Canvas source(24, 16);
  source.Fill([](LONG, LONG) { return kWhite; });
  // An L of two rectangles, cut down by a third.
  const HRGN clip = CreateRectRgn(4, 2, 12, 14);
  const HRGN foot = CreateRectRgn(4, 10, 20, 14);
  CombineRgn(clip, clip, foot, RGN_OR);
  for (const auto& [name, draw] : calls) {
    Canvas canvas(24, 16);
    ASSERT_EQ(SelectClipRgn(canvas.dc(), clip), COMPLEXREGION);
    ASSERT_EQ(IntersectClipRect(canvas.dc(), 0, 0, 18, 16), COMPLEXREGION);
    draw(canvas.dc(), source.dc());
    bool drewInside = false;
    for (LONG y = 0; y < 16; ++y) {
      for (LONG x = 0; x < 24; ++x) {
        // The context cuts its own copy of the region, so clip still reaches to column 19 and the
        // limit of 18 is applied by hand: (19, 12) is in the region but must stay black.
        const bool inside = PtInRegion(clip, x, y) && x < 18;
        if (!inside) {
          EXPECT_EQ(canvas.at(x, y), 0u) << name << " at " << x << "," << y;
        }
        // Without this check a call that drew nothing at all would pass.
        drewInside |= inside && canvas.at(x, y) != 0;
      }
    }
    EXPECT_TRUE(drewInside) << name;
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  }
  EXPECT_TRUE(DeleteObject(clip));
  EXPECT_TRUE(DeleteObject(foot));
}

}  // namespace
}  // namespace gditest
