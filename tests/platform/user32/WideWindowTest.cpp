// Windows wider or taller than the screen keep the part of them that lies on
// the screen, wherever they are placed and moved to: a plain window what it
// paints, a layered window the look that UpdateLayeredWindow gives it. Each
// case runs along both axes: a wide window moved left and right, a tall one
// moved up and down.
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
// Where the window lies across the axis it moves along, and its breadth.
constexpr LONG kAcross = 100;
constexpr LONG kBreadth = 200;

// An axis the window is twice the screen's length along.
struct Axis {
  const char* name;
  bool vertical;

  LONG ScreenLength() const { return vertical ? kScreen.cy : kScreen.cx; }
  LONG Length() const { return 2 * ScreenLength(); }
  SIZE WindowSize() const {
    return vertical ? SIZE{kBreadth, Length()} : SIZE{Length(), kBreadth};
  }
  // The window's corner when it starts at `along`.
  POINT Corner(LONG along) const {
    return vertical ? POINT{kAcross, along} : POINT{along, kAcross};
  }
  // The screen point at `along` on the line through the window's middle.
  POINT Probe(LONG along) const {
    const LONG middle = kAcross + kBreadth / 2;
    return vertical ? POINT{middle, along} : POINT{along, middle};
  }
  // Across the whole screen, from near one end to near the other.
  std::vector<LONG> Probes() const { return {10, 300, 500, ScreenLength() - 10}; }
  // The probes that lie on the window when it starts at `along`.
  std::vector<LONG> ProbesCovered(LONG along) const {
    std::vector<LONG> covered;
    for (LONG at : Probes()) {
      if (at >= along && at < along + Length()) covered.push_back(at);
    }
    return covered;
  }
};

constexpr Axis kAxes[] = {{"Wide", false}, {"Tall", true}};

// Placed 400 pixels before the screen, moved further out, on so that it
// starts on the screen, and back: each time what lies on the screen shows.
constexpr LONG kPlaces[] = {-400, -700, 200, -400};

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

  void Make(const Axis& axis, WNDPROC procedure, DWORD exStyle, LONG along) {
    if (window_ != nullptr) DestroyWindow(window_);
    const POINT corner = axis.Corner(along);
    const SIZE size = axis.WindowSize();
    window_ = CreateWindowExW(exStyle, ClassWith(procedure), L"", WS_POPUP | WS_VISIBLE, corner.x,
                              corner.y, size.cx, size.cy, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }

  void MoveTo(const Axis& axis, LONG along) {
    const POINT corner = axis.Corner(along);
    SetWindowPos(window_, nullptr, corner.x, corner.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  static void Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  // The probes on the composed screen that show red, written as a PNG first.
  static std::vector<LONG> RedProbes(const Axis& axis, const std::string& name) {
    Pump();
    const HBITMAP screen = platform::ui::ComposeScreen();
    EXPECT_NE(screen, nullptr);
    if (screen == nullptr) return {};
    EXPECT_FALSE(platform::ui::WritePng(screen, "WideWindowTest", axis.name + name).empty());
    platform::gdi::BitmapPixels pixels{};
    platform::gdi::GetBitmapPixels(screen, &pixels);
    std::vector<LONG> red;
    for (LONG along : axis.Probes()) {
      const POINT at = axis.Probe(along);
      const BYTE* pixel = pixels.topRow + at.y * pixels.rowStep + at.x * 4;
      if (RGB(pixel[2], pixel[1], pixel[0]) == kRed) red.push_back(along);
    }
    DeleteObject(screen);
    return red;
  }

  HWND window_ = nullptr;
};

TEST_F(WideWindowTest, APaintedWindowShowsWhatLiesOnTheScreenWhereverItIsMoved) {
  for (const Axis& axis : kAxes) {
    SCOPED_TRACE(axis.name);
    Make(axis, RedPainter, 0, kPlaces[0]);
    for (LONG along : kPlaces) {
      SCOPED_TRACE(along);
      MoveTo(axis, along);
      EXPECT_EQ(RedProbes(axis, "Painted" + std::to_string(along)), axis.ProbesCovered(along));
    }
  }
}

TEST_F(WideWindowTest, ALayeredWindowsLookShowsWhatLiesOnTheScreenWhereverItIsMoved) {
  for (const Axis& axis : kAxes) {
    SCOPED_TRACE(axis.name);
    Make(axis, DefWindowProcW, WS_EX_LAYERED, 0);
    const HalvesSource source(0xFFFF0000u, 0xFFFF0000u, axis.WindowSize());
    for (LONG along : kPlaces) {
      SCOPED_TRACE(along);
      POINT to = axis.Corner(along);
      SIZE size = axis.WindowSize();
      POINT from{0, 0};
      ASSERT_TRUE(UpdateLayeredWindow(window_, nullptr, &to, &size, source.dc(), &from, 0,
                                      nullptr, ULW_OPAQUE));
      EXPECT_EQ(RedProbes(axis, "Layered" + std::to_string(along)), axis.ProbesCovered(along));
    }
    // Moved by a few pixels without a new look, it keeps what it holds of
    // the part now on the screen.
    MoveTo(axis, -390);
    EXPECT_EQ(RedProbes(axis, "LayeredNudged"), axis.ProbesCovered(-390));
  }
}

}  // namespace
