// A context whose (0, 0) lies elsewhere in its bitmap, as a window's context
// over the part of its window that can be shown: every drawing call and
// every clip lands moved by the origin, and reads from such a context come
// from the moved place too.
#include <functional>
#include <optional>
#include <string>

#include "platform/BitmapViews.h"
#include "platform/GdiDrawing.h"
#include "platform/GdiRegions.h"
#include "platform/GdiText.h"
#include "platform/gdi/Canvas.h"

namespace gditest {
namespace {

using ContextOriginTest = GdiTest;

constexpr POINT kOrigin{10, 5};
constexpr std::uint32_t kInk = 0x123456;
constexpr COLORREF kInkColor = RGB(0x12, 0x34, 0x56);

void Fill(HDC dc, RECT rect) {
  const HBRUSH brush = CreateSolidBrush(kInkColor);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// A source of distinct pixels, its context's (0, 0) moved by the origin
// when `moved`.
class Source {
 public:
  explicit Source(bool moved) : canvas_(40, 30) {
    canvas_.Fill([](LONG x, LONG y) { return std::uint32_t(x * 256 + y + 1); });
    if (moved) platform::SetContextOrigin(canvas_.dc(), kOrigin);
  }
  HDC dc() const { return canvas_.dc(); }

 private:
  Canvas canvas_;
};

TEST_F(ContextOriginTest, EveryDrawingCallLandsMovedByTheOrigin) {
  const struct {
    const char* name;
    std::function<void(HDC)> draw;
  } cases[] = {
      {"FillRect", [](HDC dc) { Fill(dc, RECT{2, 3, 9, 7}); }},
      {"FrameRect",
       [](HDC dc) {
         const HBRUSH brush = CreateSolidBrush(kInkColor);
         const RECT rect{1, 1, 12, 9};
         FrameRect(dc, &rect, brush);
         DeleteObject(brush);
       }},
      {"PatBlt", [](HDC dc) {
         const HBRUSH brush = CreateSolidBrush(kInkColor);
         const HGDIOBJ previous = SelectObject(dc, brush);
         PatBlt(dc, 4, 2, 6, 5, PATCOPY);
         SelectObject(dc, previous);
         DeleteObject(brush);
       }},
      {"LineTo", [](HDC dc) {
         const HPEN pen = CreatePen(PS_SOLID, 1, kInkColor);
         const HGDIOBJ previous = SelectObject(dc, pen);
         MoveToEx(dc, 1, 2, nullptr);
         LineTo(dc, 20, 13);
         SelectObject(dc, previous);
         DeleteObject(pen);
       }},
      {"TextOutW", [](HDC dc) { TextOutW(dc, 3, 2, L"Ag", 2); }},
      {"DrawTextW", [](HDC dc) {
         RECT rect{2, 1, 12, 20};
         DrawTextW(dc, L"Wg", -1, &rect, DT_LEFT);
       }},
      {"BitBlt", [](HDC dc) {
         const Source source(false);
         BitBlt(dc, 3, 4, 8, 6, source.dc(), 5, 7, SRCCOPY);
       }},
      {"BitBlt from a moved source", [](HDC dc) {
         const Source source(true);
         BitBlt(dc, 3, 4, 8, 6, source.dc(), 5 - kOrigin.x, 7 - kOrigin.y, SRCCOPY);
       }},
      {"StretchBlt from a moved source", [](HDC dc) {
         const Source source(true);
         StretchBlt(dc, 2, 2, 12, 8, source.dc(), 1 - kOrigin.x, 2 - kOrigin.y, 6, 4, SRCCOPY);
       }},
      {"IntersectClipRect", [](HDC dc) {
         IntersectClipRect(dc, 3, 3, 6, 8);
         Fill(dc, RECT{0, 0, 20, 20});
       }},
      {"SelectClipRgn", [](HDC dc) {
         const HRGN region = CreateRectRgn(4, 1, 9, 6);
         SelectClipRgn(dc, region);
         DeleteObject(region);
         Fill(dc, RECT{0, 0, 20, 20});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drawn at the corner of a plain context, and through a moved one.
    Canvas plain(40, 30);
    c.draw(plain.dc());
    Canvas moved(40, 30);
    ASSERT_TRUE(platform::SetContextOrigin(moved.dc(), kOrigin));
    c.draw(moved.dc());
    ASSERT_NE(plain.InkBox(0).right, 0) << "the case draws nothing";
    for (LONG y = 0; y < 30; ++y) {
      for (LONG x = 0; x < 40; ++x) {
        const LONG fromX = x - kOrigin.x;
        const LONG fromY = y - kOrigin.y;
        const std::uint32_t expected = fromX >= 0 && fromY >= 0 ? plain.at(fromX, fromY) : 0;
        ASSERT_EQ(moved.at(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST_F(ContextOriginTest, TheClipBoxIsInTheContextsCoordinates) {
  const struct {
    const char* name;
    std::optional<RECT> clip;  // given to IntersectClipRect
    int shape;
    RECT box;
  } cases[] = {
      {"no clip", std::nullopt, SIMPLEREGION, {-10, -5, 30, 25}},
      {"a clip inside the bitmap", RECT{0, 0, 4, 3}, SIMPLEREGION, {0, 0, 4, 3}},
      {"a clip reaching past the bitmap", RECT{20, 15, 50, 50}, SIMPLEREGION, {20, 15, 30, 25}},
      // Nothing visible has no place: the box is all zero, not at the origin.
      {"a clip leaving nothing visible", RECT{35, 30, 45, 40}, NULLREGION, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(40, 30);
    ASSERT_TRUE(platform::SetContextOrigin(canvas.dc(), kOrigin));
    if (c.clip) {
      IntersectClipRect(canvas.dc(), c.clip->left, c.clip->top, c.clip->right, c.clip->bottom);
    }
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetClipBox(canvas.dc(), &box), c.shape);
    EXPECT_EQ(box, c.box);
  }
  EXPECT_FALSE(platform::SetContextOrigin(nullptr, kOrigin));
}

}  // namespace
}  // namespace gditest
