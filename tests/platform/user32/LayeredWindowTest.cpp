// Layered windows, window regions and the screen the compositor draws from
// them: exact blended pixels, what shows through and where the mouse goes.
#include <array>
#include <filesystem>
#include <vector>

#include "support/Screenshot.h"
#include "platform/user32/HalvesSource.h"
#include "platform/user32/UserTest.h"
#include "platform/GdiDrawing.h"
#include "platform/WinError.h"
#include "platform/GdiObjects.h"
#include "platform/GdiText.h"
#include "platform/WinUserLayered.h"

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kKey = RGB(0, 0, 1);

std::vector<HWND>* pressed = nullptr;

// Fills its client area with the colour kept in its user data; a window
// whose colour is the key gets a green square at (10, 10)-(30, 30).
LRESULT CALLBACK SolidFiller(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN && pressed != nullptr) pressed->push_back(window);
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint{};
  const HDC context = BeginPaint(window, &paint);
  const auto color = static_cast<COLORREF>(GetWindowLongPtrW(window, GWLP_USERDATA));
  const HBRUSH fill = CreateSolidBrush(color);
  RECT client{};
  GetClientRect(window, &client);
  FillRect(context, &client, fill);
  DeleteObject(fill);
  if (color == kKey) {
    const HBRUSH green = CreateSolidBrush(kGreen);
    const RECT square{10, 10, 30, 30};
    FillRect(context, &square, green);
    DeleteObject(green);
  }
  EndPaint(window, &paint);
  return 0;
}

class LayeredWindowTest : public UserTest {
 protected:
  LayeredWindowTest() { pressed = &pressed_; }
  ~LayeredWindowTest() override {
    pressed = nullptr;
    for (HWND window : windows_) DestroyWindow(window);
  }

  HWND Solid(COLORREF color, RECT at, DWORD exStyle = 0, HWND owner = nullptr) {
    static const wchar_t* const kClass = ClassWith(SolidFiller);
    const HWND window =
        CreateWindowExW(exStyle, kClass, L"", WS_POPUP, at.left, at.top, at.right - at.left,
                        at.bottom - at.top, owner, nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    ShowWindow(window, SW_SHOWNA);
    windows_.push_back(window);
    return window;
  }

  static void Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  // The colour of the composed screen at the point.
  static COLORREF ScreenPixel(POINT point) {
    Pump();
    const HBITMAP screen = platform::ui::ComposeScreen();
    EXPECT_NE(screen, nullptr);
    if (screen == nullptr) return CLR_INVALID;
    platform::gdi::BitmapPixels pixels{};
    platform::gdi::GetBitmapPixels(screen, &pixels);
    const BYTE* pixel = pixels.topRow + point.y * pixels.rowStep + point.x * 4;
    const COLORREF color = RGB(pixel[2], pixel[1], pixel[0]);
    DeleteObject(screen);
    return color;
  }

  // The window that a left click at the screen point reaches.
  HWND ClickAt(POINT point) {
    Pump();
    pressed_.clear();
    platform::MoveCursor(point);
    platform::PressLeftButton();
    platform::ReleaseLeftButton();
    Pump();
    return pressed_.empty() ? nullptr : pressed_.front();
  }

  std::vector<HWND> windows_;
  std::vector<HWND> pressed_;
};

TEST_F(LayeredWindowTest, ConstantAlphaGivesExactPixels) {
  // Premultiplied integers: s scaled by a, rounded, plus floor((d (255 - a) + 127) / 255).
  struct Case {
    BYTE alpha;
    COLORREF expected;
  };
  for (const Case& c : {Case{200, RGB(209, 95, 55)}, Case{150, RGB(166, 92, 105)}}) {
    const HWND beneath = Solid(RGB(40, 80, 255), RECT{0, 0, 200, 200});
    const HWND above = Solid(RGB(255, 100, 0), RECT{50, 50, 150, 150}, WS_EX_LAYERED);
    ASSERT_TRUE(SetLayeredWindowAttributes(above, 0, c.alpha, LWA_ALPHA));
    COLORREF key = 1;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(above, &key, &alpha, &flags));
    EXPECT_EQ(alpha, c.alpha);
    EXPECT_EQ(flags, LWA_ALPHA);
    EXPECT_EQ(ScreenPixel(POINT{100, 100}), c.expected) << int{c.alpha};
    EXPECT_EQ(ScreenPixel(POINT{20, 20}), RGB(40, 80, 255));
    // A translucent window still takes the mouse.
    EXPECT_EQ(WindowFromPoint(POINT{100, 100}), above);
    DestroyWindow(above);
    DestroyWindow(beneath);
  }
}

TEST_F(LayeredWindowTest, ColourKeyShowsWhatLiesBeneathAndLetsClicksThrough) {
  const HWND beneath = Solid(kBlue, RECT{0, 0, 300, 300});
  const HWND keyed = Solid(kKey, RECT{100, 100, 200, 200}, WS_EX_LAYERED);
  ASSERT_TRUE(SetLayeredWindowAttributes(keyed, kKey, 255, LWA_COLORKEY));
  EXPECT_EQ(ScreenPixel(POINT{150, 150}), kBlue);
  EXPECT_EQ(ScreenPixel(POINT{115, 115}), kGreen);
  EXPECT_EQ(WindowFromPoint(POINT{150, 150}), beneath);
  EXPECT_EQ(WindowFromPoint(POINT{115, 115}), keyed);
  // The keyed window first: a click on the window beneath would raise that.
  EXPECT_EQ(ClickAt(POINT{115, 115}), keyed);
  EXPECT_EQ(ClickAt(POINT{150, 150}), beneath);
}

TEST_F(LayeredWindowTest, AttributesNeedTheLayeredStyle) {
  const HWND plain = Solid(kBlue, RECT{0, 0, 10, 10});
  EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 100, LWA_ALPHA));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  const HWND layered = Solid(kBlue, RECT{0, 0, 10, 10}, WS_EX_LAYERED);
  EXPECT_FALSE(SetLayeredWindowAttributes(layered, 0, 100, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  DestroyWindow(layered);
  EXPECT_FALSE(SetLayeredWindowAttributes(layered, 0, 100, LWA_ALPHA));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(LayeredWindowTest, UpdateLayeredWindowBlendsPremultipliedPixels) {
  const HWND beneath = Solid(kBlue, RECT{0, 0, 300, 300});
  const HWND layered = Solid(kGreen, RECT{0, 0, 10, 10}, WS_EX_LAYERED);
  POINT to{100, 120};
  SIZE size{40, 20};
  POINT from{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  {
    // A 40 x 20 source: its left half red at alpha 128, its right half alpha
    // 0; gone before the window is looked at, as the window keeps a copy.
    const HalvesSource source(0x80800000u, 0u);
    ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &to, &size, source.dc(), &from, 0, &blend,
                                    ULW_ALPHA));
  }

  RECT placed{};
  GetWindowRect(layered, &placed);
  EXPECT_EQ(placed.left, 100);
  EXPECT_EQ(placed.top, 120);
  EXPECT_EQ(placed.right, 140);
  EXPECT_EQ(placed.bottom, 140);
  EXPECT_EQ(ScreenPixel(POINT{105, 125}), RGB(128, 0, 127));
  EXPECT_EQ(ScreenPixel(POINT{135, 125}), kBlue);
  EXPECT_EQ(WindowFromPoint(POINT{105, 125}), layered);
  EXPECT_EQ(WindowFromPoint(POINT{135, 125}), beneath);
  // Painting no longer changes what the window shows.
  InvalidateRect(layered, nullptr, TRUE);
  EXPECT_EQ(ScreenPixel(POINT{105, 125}), RGB(128, 0, 127));
}

// An update of the size the window has copies into the look it keeps, one
// of another size makes a new look; either way the window shows what the
// update's own source holds.
TEST_F(LayeredWindowTest, EachUpdateShowsItsOwnSourceWhetherTheSizeStaysOrNot) {
  Solid(kBlue, RECT{0, 0, 300, 300});
  const HWND layered = Solid(kGreen, RECT{0, 0, 10, 10}, WS_EX_LAYERED);
  // A 40 x 20 source: its left half red, its right half light green.
  constexpr COLORREF kLeft = RGB(255, 0, 0);
  constexpr COLORREF kRight = RGB(0, 255, 0);
  const HalvesSource source(0x00FF0000u, 0x0000FF00u);
  const struct {
    POINT from;
    SIZE size;
    COLORREF at5;
    COLORREF at15;
  } updates[] = {
      {{0, 0}, {20, 20}, kLeft, kLeft},
      {{20, 0}, {20, 20}, kRight, kRight},  // the same size: into the kept look
      {{10, 0}, {30, 20}, kLeft, kRight},   // another size: a new look
      {{0, 0}, {30, 20}, kLeft, kLeft},
  };
  for (const auto& update : updates) {
    SCOPED_TRACE(update.from.x);
    POINT to{100, 120};
    SIZE size = update.size;
    POINT from = update.from;
    ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &to, &size, source.dc(), &from, 0,
                                    nullptr, ULW_OPAQUE));
    EXPECT_EQ(ScreenPixel(POINT{105, 125}), update.at5);
    EXPECT_EQ(ScreenPixel(POINT{115, 125}), update.at15);
  }
}

// However large the update, the window keeps at most a screenful of its
// look, and shows what of it lies on the screen.
TEST_F(LayeredWindowTest, AnUpdateFarLargerThanTheScreenKeepsAtMostAScreenful) {
  Solid(kBlue, RECT{0, 0, 300, 300});
  const HWND layered = Solid(kGreen, RECT{0, 0, 10, 10}, WS_EX_LAYERED);
  // A 40 x 20 source whose left half is red, drawn as the corner of a look
  // of 5000 x 4000; the rest of the look is what the source does not reach.
  const HalvesSource source(0x00FF0000u, 0x0000FF00u);
  POINT to{100, 120};
  SIZE size{5000, 4000};
  POINT from{0, 0};
  ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &to, &size, source.dc(), &from, 0, nullptr,
                                  ULW_OPAQUE));
  BITMAP kept{};
  ASSERT_EQ(GetObjectW(platform::LayeredWindowLook(layered), sizeof(kept), &kept),
            static_cast<int>(sizeof(kept)));
  EXPECT_LE(kept.bmWidth, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LE(kept.bmHeight, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(ScreenPixel(POINT{105, 125}), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(POINT{125, 125}), RGB(0, 255, 0));
  EXPECT_FALSE(platform::ui::SaveScreenshot("LayeredWindowTest", "UpdateFarLargerThanTheScreen")
                   .empty());
}

TEST_F(LayeredWindowTest, RegionClipsTheWindowAndItsHits) {
  const HWND beneath = Solid(kBlue, RECT{0, 0, 300, 300});
  const HWND framed = Solid(kGreen, RECT{100, 100, 150, 150});
  const HRGN probe = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(framed, probe), ERROR);
  // A frame: the square without its middle.
  const HRGN frame = CreateRectRgn(0, 0, 50, 50);
  const HRGN hole = CreateRectRgn(10, 10, 40, 40);
  CombineRgn(frame, frame, hole, RGN_DIFF);
  DeleteObject(hole);
  ASSERT_NE(SetWindowRgn(framed, frame, TRUE), 0);
  EXPECT_EQ(GetWindowRgn(framed, probe), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(probe, 5, 5));
  EXPECT_FALSE(PtInRegion(probe, 20, 20));

  EXPECT_EQ(ScreenPixel(POINT{105, 105}), kGreen);
  EXPECT_EQ(ScreenPixel(POINT{125, 125}), kBlue);
  EXPECT_EQ(WindowFromPoint(POINT{105, 105}), framed);
  EXPECT_EQ(WindowFromPoint(POINT{125, 125}), beneath);

  ASSERT_NE(SetWindowRgn(framed, nullptr, TRUE), 0);
  EXPECT_EQ(GetWindowRgn(framed, probe), ERROR);
  EXPECT_EQ(ScreenPixel(POINT{125, 125}), kGreen);
  DeleteObject(probe);
}

TEST_F(LayeredWindowTest, TopmostBandAndOwnedWindowsStayAbove) {
  const RECT everywhere{0, 0, 100, 100};
  const HWND topmost = Solid(RGB(255, 0, 0), RECT{0, 0, 50, 50}, WS_EX_TOPMOST);
  const HWND owner = Solid(kBlue, everywhere);
  const HWND owned = Solid(kGreen, RECT{50, 50, 100, 100}, 0, owner);
  // Raising the owner raises what it owns with it; the topmost band stays on top.
  SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(ScreenPixel(POINT{75, 75}), kGreen);
  EXPECT_EQ(ScreenPixel(POINT{25, 25}), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(POINT{75, 25}), kBlue);
  EXPECT_EQ(WindowFromPoint(POINT{75, 75}), owned);
  EXPECT_EQ(WindowFromPoint(POINT{25, 25}), topmost);

  // One window on its own: nothing else is drawn.
  const HBITMAP alone = platform::ui::ComposeScreen(owned);
  ASSERT_NE(alone, nullptr);
  platform::gdi::BitmapPixels pixels{};
  platform::gdi::GetBitmapPixels(alone, &pixels);
  const auto at = [&](int x, int y) {
    const BYTE* p = pixels.topRow + y * pixels.rowStep + x * 4;
    return RGB(p[2], p[1], p[0]);
  };
  EXPECT_EQ(at(75, 75), kGreen);
  EXPECT_NE(at(25, 25), RGB(255, 0, 0));
  EXPECT_NE(at(25, 25), kBlue);
  DeleteObject(alone);
}

constexpr std::array<platform::DialogControl, 4> kDialogControls{{
    {L"Static", 1001, 10, 10, 200, 12, WS_VISIBLE, 0, L"Place your face in the frame."},
    {L"Button", 1064, 10, 40, 200, 14, WS_VISIBLE | BS_AUTOCHECKBOX, 0, L"Do not show again"},
    {L"Button", IDOK, 100, 70, 50, 18, WS_VISIBLE | BS_DEFPUSHBUTTON, 0, L"Ok"},
    {L"Button", IDCANCEL, 160, 70, 50, 18, WS_VISIBLE, 0, L"Cancel"},
}};
constexpr platform::DialogTemplate kDialog{
    WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT, 0, 20, 20, 220, 100, L"Sign in", L"MS Shell Dlg", 8,
    kDialogControls};

// Paints its face colour and its prompt as a page of the program would.
INT_PTR CALLBACK PaintedDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_ERASEBKGND) return FALSE;
  const auto context = reinterpret_cast<HDC>(wParam);
  RECT client{};
  GetClientRect(dialog, &client);
  const HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(context, &client, face);
  DeleteObject(face);
  SetBkMode(context, TRANSPARENT);
  RECT prompt{client.left, client.top + 10, client.right, client.top + 40};
  DrawTextW(context, L"Place your face in the frame.", -1, &prompt, DT_CENTER | DT_SINGLELINE);
  return TRUE;
}

TEST_F(LayeredWindowTest, WritesTheScreenOfADialogUnderLayeredWindows) {
  const HWND dialog = CreateDialogIndirectParamW(nullptr, &kDialog, nullptr, PaintedDialog, 0);
  ASSERT_NE(dialog, nullptr);
  windows_.push_back(dialog);
  RECT placed{};
  GetWindowRect(dialog, &placed);
  // A translucent red band across the dialog's middle, and a keyed window
  // whose green square sits on the dialog's lower left corner.
  const HWND band = Solid(RGB(220, 0, 0), RECT{placed.left - 20, placed.top + 40,
                                               placed.right + 20, placed.top + 70},
                          WS_EX_LAYERED);
  ASSERT_TRUE(SetLayeredWindowAttributes(band, 0, 150, LWA_ALPHA));
  const HWND keyed = Solid(kKey, RECT{placed.left - 10, placed.bottom - 30, placed.left + 90,
                                      placed.bottom + 70},
                           WS_EX_LAYERED);
  ASSERT_TRUE(SetLayeredWindowAttributes(keyed, kKey, 255, LWA_COLORKEY));
  Pump();
  const std::filesystem::path file =
      platform::ui::SaveScreenshot("LayeredWindowTest", "DialogUnderLayeredWindows");
  ASSERT_FALSE(file.empty());
  EXPECT_GT(std::filesystem::file_size(file), 0u);
  const std::filesystem::path alone =
      platform::ui::SaveScreenshot("LayeredWindowTest", "DialogAlone", dialog);
  ASSERT_FALSE(alone.empty());
}

}  // namespace
