// Static text over the skin (vertical centring of several lines, the shadow
// copy) and the transparency helper's two jobs: copying the skin under a
// control and repainting the marked controls when the skin changes.
#include <gtest/gtest.h>

#include <memory>

#include "controls/CStaticBoxEx.h"
#include "controls/CTransparentHelper.h"
#include "controls/TransparencyMessages.h"
#include "logonui/controls/SkinHost.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

using platform::ui::PixelOf;

// Both colours differ from kSkin, so an exact match tells text, shadow and background apart;
// blended edge pixels match none of them and are not counted.
constexpr COLORREF kText = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(0, 0, 0);

std::shared_ptr<zandrel::StaticBoxStyleStruct> TextStyle(UINT format, int shadowOffset) {
  auto style = std::make_shared<zandrel::StaticBoxStyleStruct>();
  style->textFormat = static_cast<std::int32_t>(format);
  style->font = zandrel::StyleFont(16, FW_BOLD, false, 0, L"Arial");
  style->textColor = kText;
  style->shadowOffset = shadowOffset;
  style->shadowColor = kShadow;
  return style;
}

// The first and last rows of the window that hold a pixel of the colour.
std::pair<int, int> RowsOf(HWND window, COLORREF color, SIZE size) {
  int first = -1, last = -1;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x)
      if (PixelOf(window, {x, y}) == color) {
        // The first match fixes the top row, while each later match moves the bottom row down.
        // Without a match both stay -1, which is why callers check the top row before relying on
        // the pair.
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

TEST(StaticTextTest, SeveralLinesAreCentredAndASingleLineIsNot) {
  SkinHost host(420, 140);
  // Declared after the host, the controls are destructed before it, while their parent window
  // still exists.
  zandrel::CStaticBoxEx twoLines, singleLine;
  ASSERT_TRUE(twoLines.SubclassWindow(
      host.AddChild(L"STATIC", L"First line\nSecond line", 0, {10, 10, 200, 130}, 1)));
  ASSERT_TRUE(singleLine.SubclassWindow(
      host.AddChild(L"STATIC", L"One line", 0, {210, 10, 400, 130}, 2)));
  // DrawText honours DT_VCENTER only together with DT_SINGLELINE, so wrapped text reaches the
  // middle only if the control works out the position itself.
  twoLines.SetStyle(TextStyle(DT_CENTER | DT_VCENTER | DT_WORDBREAK, 0));
  singleLine.SetStyle(TextStyle(DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0));
  host.Repaint();
  platform::ui::SaveScreenshot("logonui", "static_text", host);

  const auto [top, bottom] = RowsOf(twoLines, kText, {190, 120});
  ASSERT_GE(top, 0);
  // Centred: as much room above as below, within the glyphs' own margins.
  EXPECT_NEAR(top, 120 - 1 - bottom, 6);
  // Text filling the whole height would also be symmetrical; this demands more than 30 free rows
  // above the two lines.
  EXPECT_GT(top, 30);
  const auto [singleTop, singleBottom] = RowsOf(singleLine, kText, {190, 120});
  // The single line must sit in the middle too. Text that was not drawn fails here as well: with
  // -1 for both rows, -1 is compared with 120 - 1 + 1 = 120, far outside the tolerance of 6.
  EXPECT_NEAR(singleTop, 120 - 1 - singleBottom, 6);
  EXPECT_EQ(PixelOf(twoLines, {0, 0}), kSkin);
}

int CountOf(HWND window, COLORREF color, SIZE size) {
  int count = 0;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) count += PixelOf(window, {x, y}) == color;
  return count;
}

TEST(StaticTextTest, TheShadowCopyLiesTwoPixelsDownAndRightUnderTheText) {
  SkinHost host(220, 100);
  zandrel::CStaticBoxEx plain, shadowed;
  ASSERT_TRUE(plain.SubclassWindow(host.AddChild(L"STATIC", L"Title", 0, {10, 10, 210, 50}, 1)));
  ASSERT_TRUE(
      shadowed.SubclassWindow(host.AddChild(L"STATIC", L"Title", 0, {10, 55, 210, 95}, 2)));
  plain.SetStyle(TextStyle(DT_VCENTER | DT_SINGLELINE, 0));
  shadowed.SetStyle(TextStyle(DT_VCENTER | DT_SINGLELINE, 2));
  host.Repaint();
  platform::ui::SaveScreenshot("logonui", "static_text_shadow", host);
  // Both controls measure 200 x 40, so their pixel counts can be compared directly.
  const SIZE size{200, 40};
  // Drawn first, the copy hides none of the text's own pixels.
  EXPECT_EQ(CountOf(shadowed, kText, size), CountOf(plain, kText, size));
  EXPECT_EQ(CountOf(plain, kShadow, size), 0);
  const auto [textTop, textBottom] = RowsOf(shadowed, kText, size);
  const auto [shadowTop, shadowBottom] = RowsOf(shadowed, kShadow, size);
  ASSERT_GE(textTop, 0);
  // The copy's lowest row lies below all of the text and cannot be covered, so its distance is
  // exactly the offset of 2. At the top the text may hide parts of the copy, so only the order is
  // checked there.
  EXPECT_EQ(shadowBottom, textBottom + 2);
  EXPECT_GT(shadowTop, textTop);
}

// A static that claims to repaint itself and otherwise stays a static.
WNDPROC staticProcedure = nullptr;
LRESULT CALLBACK SelfPaintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only this query is answered here; everything else, painting included, goes on to the procedure
  // saved in staticProcedure.
  if (message == zandrel::kRepaintsItselfMessage) return 1;
  return CallWindowProcW(staticProcedure, window, message, wParam, lParam);
}

TEST(TransparencyTest, MarkedChildrenAreRepaintedUnlessTheyRepaintThemselves) {
  SkinHost host(300, 100);
  zandrel::CStaticBoxEx marked;
  ASSERT_TRUE(marked.SubclassWindow(host.AddChild(L"STATIC", L"a", 0, {10, 10, 60, 40}, 1)));
  // The mark is a window property whose value is the window's own handle. The control has it once
  // subclassed; the plain static below is given the same mark by hand.
  EXPECT_EQ(GetPropW(marked, zandrel::kTransparentControlProperty), static_cast<HWND>(marked));
  const HWND unmarked = host.AddChild(L"STATIC", L"b", 0, {70, 10, 120, 40}, 2);
  const HWND selfPainting = host.AddChild(L"STATIC", L"c", 0, {130, 10, 180, 40}, 3);
  SetPropW(selfPainting, zandrel::kTransparentControlProperty, selfPainting);
  // SetWindowLongPtrW returns the procedure it replaces, and SelfPaintingProc needs it for
  // forwarding, so it must be stored before the repaint sends messages.
  staticProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      selfPainting, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SelfPaintingProc)));
  // Painting empties the update regions first, so a region found afterwards comes from
  // InvalidateTransparentChildren and not from the windows' creation.
  host.Repaint();

  zandrel::CTransparentHelper::InvalidateTransparentChildren(host);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(marked, &update, FALSE));
  EXPECT_FALSE(GetUpdateRect(unmarked, &update, FALSE));
  EXPECT_FALSE(GetUpdateRect(selfPainting, &update, FALSE));
}

void FillPixel(HDC dc, int x, int y, COLORREF color) {
  // FillRect leaves out the right and bottom edges, so this rectangle covers exactly one pixel.
  const RECT pixel{x, y, x + 1, y + 1};
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &pixel, brush);
  DeleteObject(brush);
}

TEST(TransparencyTest, TheBackgroundUnderAControlIsCopiedToItsOrigin) {
  SkinHost host(200, 100);
  const HWND child = host.AddChild(L"STATIC", L"", 0, {40, 30, 80, 60}, 1);
  host.Repaint();
  // A source of the parent's size with the corners of the child's area marked.
  HDC screen = GetDC(nullptr);
  HDC source = CreateCompatibleDC(screen);
  HBITMAP sourceBitmap = CreateCompatibleBitmap(screen, 200, 100);
  const HGDIOBJ previous = SelectObject(source, sourceBitmap);
  // The child covers columns 40 to 79 and rows 30 to 59 of the parent. Its first pixel must arrive
  // at (0, 0) and its last, (79, 59), at (79 - 40, 59 - 30) = (39, 29), which catches an error in
  // offset or extent.
  FillPixel(source, 40, 30, RGB(1, 2, 3));
  FillPixel(source, 79, 59, RGB(4, 5, 6));
  HDC childDc = GetDC(child);
  zandrel::CTransparentHelper::PaintParentBackground(child, source, childDc);
  ReleaseDC(child, childDc);
  EXPECT_EQ(PixelOf(child, {0, 0}), RGB(1, 2, 3));
  EXPECT_EQ(PixelOf(child, {39, 29}), RGB(4, 5, 6));
  // A bitmap cannot be deleted while it is selected into a device context, so the earlier one goes
  // back first.
  SelectObject(source, previous);
  DeleteObject(sourceBitmap);
  DeleteDC(source);
  ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace logonuitest
