/*
 * Checks static controls by sampling their pixels and counting live GDI objects. The first test
 * puts a text, a rectangle and a frame on the fixture's parent window and compares what each
 * paints. The second registers a bitmap as a module resource, lets a dialog template load it into
 * a static, then swaps images to see which bitmaps the static frees and which stay with the
 * caller.
 */
#include <array>
#include <vector>

#include "platform/user32/controls/ControlTest.h"
#include "platform/user32/controls/PackedDib.h"
#include "platform/GdiObjects.h"
#include "platform/WinResources.h"
#include "ui/UiDriver.h"

namespace {

constexpr COLORREF kYellow = RGB(250, 220, 40);

using StaticTest = ControlTest;

// Text sits on the brush the parent gives; the rectangle and the frame use
// the system's colours and ask nothing.
TEST_F(StaticTest, TextRectangleAndFramePaintAsTheirTypeSays) {
  AnswerColoursWith(kYellow);
  const HWND text = Make(L"Static", SS_RIGHT, L"Camera:", RECT{10, 10, 130, 30}, 1041);
  const HWND black = Make(L"Static", SS_BLACKRECT, L"", RECT{10, 40, 60, 90}, 1011);
  const HWND frame = Make(L"Static", SS_ETCHEDFRAME, L"", RECT{80, 40, 130, 90}, 1016);
  Pump();
  EXPECT_EQ(Take({WM_CTLCOLORSTATIC}), (std::vector<ParentEvent>{{WM_CTLCOLORSTATIC, 1041, 0}}));

  EXPECT_EQ(platform::ui::PixelOf(text, POINT{1, 1}), kYellow);
  int inked = 0;
  int inkedLeftHalf = 0;
  // Covers the whole 120 by 20 client area. Any pixel that is not the parent's yellow counts as
  // ink, smoothed edges included.
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 120; ++x) {
      const bool ink = platform::ui::PixelOf(text, POINT{x, y}) != kYellow;
      inked += ink ? 1 : 0;
      inkedLeftHalf += ink && x < 60 ? 1 : 0;
    }
  }
  // Without this check a static that drew no text would pass the next one.
  EXPECT_GT(inked, 0);
  EXPECT_EQ(inkedLeftHalf, 0) << "right-aligned text reached the left half";

  EXPECT_EQ(platform::ui::PixelOf(black, POINT{25, 25}), RGB(0, 0, 0));
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Taken below the three controls, which end at y = 90, so it is the parent's bare background.
  const COLORREF behind = platform::ui::PixelOf(parent_, POINT{100, 140});
  // The frame is 50 by 50 and two pixels thick: shadow outside light at the top left, light
  // outside shadow at the bottom right, and an unfilled middle.
  const std::array<std::pair<POINT, COLORREF>, 5> frameLook{{{{0, 0}, shadow},
                                                             {{1, 1}, light},
                                                             {{49, 49}, light},
                                                             {{48, 48}, shadow},
                                                             {{25, 25}, behind}}};
  for (const auto& [point, colour] : frameLook)
    EXPECT_EQ(platform::ui::PixelOf(frame, point), colour) << point.x << ", " << point.y;
}

// A bitmap static from a template: the ordinal text names a bitmap of the
// dialog's module, which the static shows at its own size. The static
// deletes the bitmap it loaded when another replaces it.
TEST_F(StaticTest, ABitmapStaticShowsTheNamedResourceAndOwnsWhatItLoaded) {
  const std::vector<unsigned char> picture =
      PackedDib(24, 16, [](int x, int y) { return x < 12 ? RGB(200, 0, 0) : RGB(0, 0, 200 - y); });
  const std::array<platform::ResourceEntry, 1> resources{
      {{kResourceTypeBitmap, 7, picture.data(), picture.size()}}};
  ASSERT_TRUE(platform::RegisterModuleResources(nullptr, platform::ModuleResources{{}, resources}));
  static constexpr wchar_t kOrdinal[] = {0xFFFF, 7, 0};
  // The template asks for 2 by 2 dialog units, so a client area of 24 by 16 pixels can only come
  // from the picture.
  const std::array<platform::DialogControl, 1> controls{
      {{L"Static", 1020, 4, 4, 2, 2, WS_VISIBLE | SS_BITMAP, 0, std::wstring_view(kOrdinal, 2)}}};
  const platform::DialogTemplate layout{
      WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 60, L"", L"", 0, controls};
  const std::size_t objectsBefore = platform::gdi::LiveGdiObjectCount();
  const HWND dialog = CreateDialogIndirectParamW(nullptr, &layout, nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  Pump();
  const HWND shown = GetDlgItem(dialog, 1020);
  RECT client{};
  GetClientRect(shown, &client);
  EXPECT_EQ(client.right, 24);
  EXPECT_EQ(client.bottom, 16);
  EXPECT_EQ(platform::ui::TextOf(shown), L"");
  EXPECT_EQ(platform::ui::PixelOf(shown, POINT{3, 3}), RGB(200, 0, 0));
  EXPECT_EQ(platform::ui::PixelOf(shown, POINT{20, 10}), RGB(0, 0, 190));
  EXPECT_NE(SendMessageW(shown, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);

  const HBITMAP mine = CreateBitmap(4, 4, 1, 32, nullptr);
  // Counts both the loaded bitmap and the new one, so the swap must lower it by exactly one.
  const std::size_t withMine = platform::gdi::LiveGdiObjectCount();
  EXPECT_EQ(SendMessageW(shown, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(mine)), 0);
  EXPECT_EQ(platform::gdi::LiveGdiObjectCount(), withMine - 1) << "the loaded bitmap stayed";
  // Setting no image hands back the caller's bitmap still alive, which is why the test deletes it
  // itself.
  EXPECT_EQ(SendMessageW(shown, STM_SETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(mine));
  DeleteObject(mine);
  DestroyWindow(dialog);
  EXPECT_EQ(platform::gdi::LiveGdiObjectCount(), objectsBefore);
  platform::UnregisterModuleResources(nullptr);
}

}  // namespace
