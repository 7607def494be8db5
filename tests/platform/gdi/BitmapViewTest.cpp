// A bitmap view shares an area of another bitmap's pixels: what a context
// draws into the view shows in the source at the area's place and nowhere
// else, the view keeps the pixels alive after the source is deleted, and
// its rows are read without leaving the source's block.
#include <string>
#include <vector>

#include "platform/GdiDrawing.h"
#include "platform/BitmapViews.h"
#include "platform/gdi/GdiTestSupport.h"

namespace gditest {
namespace {

using BitmapViewTest = GdiTest;
using platform::CreateBitmapView;

constexpr LONG kWidth = 40;
constexpr LONG kHeight = 30;

// A top-down (or bottom-up) DIB section of zeroes.
HBITMAP Section(WORD bits, bool topDown, DWORD** pixels) {
  Info info(kWidth, topDown ? -kHeight : kHeight, bits);
  void* block = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &block, nullptr, 0);
  *pixels = static_cast<DWORD*>(block);
  return bitmap;
}

// Fills far more than the view through a context of its own.
void FillThrough(HBITMAP view, COLORREF color) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ stock = SelectObject(dc, view);
  const HBRUSH brush = CreateSolidBrush(color);
  const RECT everything = {-100, -100, 100, 100};
  FillRect(dc, &everything, brush);
  DeleteObject(brush);
  SelectObject(dc, stock);
  DeleteDC(dc);
}

TEST_F(BitmapViewTest, DrawingIntoAViewLandsInItsAreaOfTheSourceOnly) {
  // Areas inside, along the right edge and in the last rows with a margin on
  // the left, whose last row ends short of the source's block.
  for (const RECT area : {RECT{5, 7, 25, 19}, RECT{30, 0, kWidth, 12}, RECT{3, 20, 37, kHeight}}) {
    SCOPED_TRACE(std::to_string(area.left) + "," + std::to_string(area.top));
    DWORD* pixels = nullptr;
    const HBITMAP source = Section(32, true, &pixels);
    const HBITMAP view = CreateBitmapView(source, &area);
    ASSERT_NE(view, nullptr);
    FillThrough(view, RGB(0x12, 0x34, 0x56));
    for (LONG y = 0; y < kHeight; ++y) {
      for (LONG x = 0; x < kWidth; ++x) {
        const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
        ASSERT_EQ(pixels[y * kWidth + x], inside ? 0x123456u : 0u) << x << "," << y;
      }
    }
    const LONG width = area.right - area.left;
    const LONG height = area.bottom - area.top;
    BITMAP described{};
    ASSERT_EQ(GetObjectW(view, sizeof(described), &described), static_cast<int>(sizeof(described)));
    EXPECT_EQ(described.bmWidth, width);
    EXPECT_EQ(described.bmHeight, height);
    // Whole rows of the source, and the last one as far as the view reaches.
    const LONG size = GetBitmapBits(view, 0, nullptr);
    EXPECT_EQ(size, kWidth * 4 * (height - 1) + width * 4);
    std::vector<BYTE> rows(static_cast<std::size_t>(size));
    EXPECT_EQ(GetBitmapBits(view, size, rows.data()), size);
    EXPECT_EQ(rows[rows.size() - 1], 0x00);
    EXPECT_EQ(rows[rows.size() - 2], 0x12);
    DeleteObject(view);
    DeleteObject(source);
  }
}

TEST_F(BitmapViewTest, AViewKeepsThePixelsAfterTheSourceIsDeleted) {
  DWORD* pixels = nullptr;
  const HBITMAP source = Section(32, true, &pixels);
  const RECT area = {0, 0, kWidth, kHeight};
  const HBITMAP view = CreateBitmapView(source, &area);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(DeleteObject(source));
  FillThrough(view, RGB(1, 2, 3));
  EXPECT_EQ(pixels[kWidth * kHeight - 1], 0x010203u);
  DeleteObject(view);
}

TEST_F(BitmapViewTest, AreasAndSourcesAViewCannotShareAreRefused) {
  DWORD* pixels = nullptr;
  const HBITMAP topDown = Section(32, true, &pixels);
  const HBITMAP bottomUp = Section(32, false, &pixels);
  const HBITMAP fourBits = Section(4, true, &pixels);
  const RECT inside = {1, 1, 8, 8};
  const struct {
    const char* name;
    HBITMAP source;
    RECT area;
  } cases[] = {
      {"empty", topDown, {5, 5, 5, 9}},
      {"left of the source", topDown, {-1, 0, 8, 8}},
      {"below the source", topDown, {0, 25, 8, kHeight + 1}},
      {"bottom-up rows", bottomUp, inside},
      {"pixels under a byte", fourBits, inside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    EXPECT_EQ(CreateBitmapView(c.source, &c.area), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(CreateBitmapView(topDown, nullptr), nullptr);
  DeleteObject(topDown);
  DeleteObject(bottomUp);
  DeleteObject(fourBits);
}

}  // namespace
}  // namespace gditest
