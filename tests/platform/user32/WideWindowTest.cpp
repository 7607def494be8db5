// Windows wider than the screen keep the part of them that lies on the
// screen, wherever they are placed and moved to: a plain window what it
// paints, a layered window the look that UpdateLayeredWindow gives it.
#include <string>
#include <vector>

#include "platform/GdiDrawing.h"
#include "platform/GdiObjects.h"
#include "platform/WinUserLayered.h"
#include "platform/user32/FillClient.h"
#include "platform/user32/HalvesSource.h"
#include "platform/user32/UserTest.h"
#include "support/Screenshot.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr SIZE kScreen{800, 600};
constexpr SIZE kWide{1600, 200};
constexpr LONG kTop = 100;
// Across the whole screen, on the row through the window's middle.
constexpr LONG kProbes[] = {10, 300, 500, 790};

LRESULT CALLBACK RedPainter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint{};
  FillClient(window, BeginPaint(window, &paint), kRed);
  EndPaint(window, &paint);
  return 0;
}

class WideWindowTest : public UserTest {
 protected:
  WideWindowTest() { platform::SetScreenSize(kScreen.cx, kScreen.cy); }
  ~WideWindowTest() override {
    if (window_ != nullptr) DestroyWindow(window_);
  }

  void Make(WNDPROC procedure, DWORD exStyle, POINT at) {
    window_ = CreateWindowExW(exStyle, ClassWith(procedure), L"", WS_POPUP | WS_VISIBLE, at.x,
                              at.y, kWide.cx, kWide.cy, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }

  static void Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  // The probes on the composed screen that show red, written as a PNG first.
  static std::vector<LONG> RedProbes(const std::string& name) {
    Pump();
    const HBITMAP screen = platform::ui::ComposeScreen();
    EXPECT_NE(screen, nullptr);
    if (screen == nullptr) return {};
    EXPECT_FALSE(platform::ui::WritePng(screen, "WideWindowTest", name).empty());
    platform::gdi::BitmapPixels pixels{};
    platform::gdi::GetBitmapPixels(screen, &pixels);
    std::vector<LONG> red;
    for (LONG x : kProbes) {
      const BYTE* pixel = pixels.topRow + (kTop + kWide.cy / 2) * pixels.rowStep + x * 4;
      if (RGB(pixel[2], pixel[1], pixel[0]) == kRed) red.push_back(x);
    }
    DeleteObject(screen);
    return red;
  }

  // The probes that lie on a wide window at `left`.
  static std::vector<LONG> ProbesCovered(LONG left) {
    std::vector<LONG> covered;
    for (LONG x : kProbes) {
      if (x >= left && x < left + kWide.cx) covered.push_back(x);
    }
    return covered;
  }

  HWND window_ = nullptr;
};

// Placed at -400, moved further left, to the right so that it starts on the
// screen, and back: each time what lies on the screen shows.
constexpr LONG kPlaces[] = {-400, -700, 200, -400};

TEST_F(WideWindowTest, APaintedWindowShowsWhatLiesOnTheScreenWhereverItIsMoved) {
  Make(RedPainter, 0, POINT{kPlaces[0], kTop});
  for (LONG left : kPlaces) {
    SCOPED_TRACE(left);
    SetWindowPos(window_, nullptr, left, kTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(RedProbes("Painted" + std::to_string(left)), ProbesCovered(left));
  }
}

TEST_F(WideWindowTest, ALayeredWindowsLookShowsWhatLiesOnTheScreenWhereverItIsMoved) {
  Make(DefWindowProcW, WS_EX_LAYERED, POINT{0, kTop});
  const HalvesSource source(0xFFFF0000u, 0xFFFF0000u, kWide);
  for (LONG left : kPlaces) {
    SCOPED_TRACE(left);
    POINT to{left, kTop};
    SIZE size = kWide;
    POINT from{0, 0};
    ASSERT_TRUE(UpdateLayeredWindow(window_, nullptr, &to, &size, source.dc(), &from, 0, nullptr,
                                    ULW_OPAQUE));
    EXPECT_EQ(RedProbes("Layered" + std::to_string(left)), ProbesCovered(left));
  }
  // Moved by a few pixels without a new look, it keeps what it holds of the
  // part now on the screen.
  SetWindowPos(window_, nullptr, -390, kTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(RedProbes("LayeredNudged"), ProbesCovered(-390));
}

}  // namespace
