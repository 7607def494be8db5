/*
 * Drives the mouse over real windows and checks the messages and window states that follow. The
 * windows share a procedure that appends chosen messages to the running fixture's list through a
 * global pointer, then leaves the handling to DefWindowProcW. Tests move, click or drag, pump the
 * queue until the awaited message is counted, and then compare counts, handles or positions.
 */
#include <algorithm>
#include <vector>

#include "platform/user32/UserTest.h"
#include "ui/UiDriver.h"

namespace {

// Points at the list of the fixture that is alive and is null otherwise, so messages outside a
// test are not recorded.
std::vector<MSG>* received = nullptr;

bool IsInput(UINT message) {
  return message == WM_MOUSEHOVER || message == WM_MOUSELEAVE || message == WM_ACTIVATE ||
         message == WM_ENTERSIZEMOVE || message == WM_EXITSIZEMOVE || message == WM_LBUTTONDOWN;
}

LRESULT CALLBACK Recording(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (received != nullptr && IsInput(message))
    received->push_back(MSG{window, message, wParam, lParam, 0, {}});
  return DefWindowProcW(window, message, wParam, lParam);
}

class InputTest : public UserTest {
 protected:
  InputTest() { received = &seen_; }
  ~InputTest() override { received = nullptr; }

  std::size_t Count(UINT message) const {
    return static_cast<std::size_t>(std::count_if(
        seen_.begin(), seen_.end(), [&](const MSG& m) { return m.message == message; }));
  }

  HWND Make(DWORD style, int x, int y, int width, int height, HWND parent = nullptr,
            DWORD exStyle = 0) {
    // The class is made on first use; a test that uses recording_ directly must call Make before.
    if (recording_ == nullptr) recording_ = ClassWith(Recording);
    return CreateWindowExW(exStyle, recording_, L"", style | WS_VISIBLE, x, y, width, height,
                           parent, nullptr, nullptr, nullptr);
  }

  std::vector<MSG> seen_;
  const wchar_t* recording_ = nullptr;
};

TEST_F(InputTest, HoverAndLeaveComeOncePerTracking) {
  const HWND window = Make(WS_POPUP, 10, 10, 100, 100);
  platform::ui::Hover(window, POINT{20, 20});
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, window, HOVER_DEFAULT};
  ASSERT_TRUE(TrackMouseEvent(&track));
  EXPECT_TRUE(platform::ui::PumpUntil([&] { return Count(WM_MOUSEHOVER) == 1; }));
  // A condition that is never met makes this a plain wait, long enough for a wrongly repeated
  // hover to show up.
  platform::ui::PumpUntil([] { return false; }, std::chrono::milliseconds(2000));
  EXPECT_EQ(Count(WM_MOUSEHOVER), 1u);

  platform::MoveCursor(POINT{500, 500});
  platform::ui::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  // Enters and leaves again without a new TrackMouseEvent, so the count of leaves must stay at
  // one.
  platform::MoveCursor(POINT{30, 30});
  platform::MoveCursor(POINT{600, 600});
  platform::ui::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(Count(WM_MOUSELEAVE), 1u);
  DestroyWindow(window);
}

TEST_F(InputTest, HitTestingSkipsHiddenDisabledAndTransparentWindows) {
  const HWND top = Make(WS_POPUP, 0, 0, 200, 200);
  // Created directly because Make would add WS_VISIBLE.
  const HWND hidden =
      CreateWindowExW(0, recording_, L"", WS_CHILD, 0, 0, 50, 50, top, nullptr, nullptr, nullptr);
  const HWND disabled = Make(WS_CHILD | WS_DISABLED, 50, 0, 50, 50, top);
  const HWND transparent = Make(WS_CHILD, 100, 0, 50, 50, top, WS_EX_TRANSPARENT);
  const HWND plain = Make(WS_CHILD, 150, 0, 50, 50, top);
  ASSERT_NE(hidden, nullptr);
  ASSERT_NE(disabled, nullptr);
  ASSERT_NE(transparent, nullptr);
  // Each x falls in one child's 50-wide strip: 10 hidden, 60 disabled, 110 transparent, 160 plain.
  // The first three give the parent.
  for (const auto& [x, expected] :
       {std::pair{10, top}, std::pair{60, top}, std::pair{110, top}, std::pair{160, plain}}) {
    EXPECT_EQ(WindowFromPoint(POINT{x, 10}), expected) << x;
  }
  DestroyWindow(top);
}

TEST_F(InputTest, AClickActivatesWithClickActive) {
  const HWND first = Make(WS_POPUP, 0, 0, 100, 100);
  const HWND second = Make(WS_POPUP, 200, 0, 100, 100);
  ASSERT_EQ(GetActiveWindow(), second);
  // Drops the messages from creation, or the search below could find an earlier WM_ACTIVATE of the
  // first window.
  seen_.clear();
  platform::ui::Click(first, POINT{5, 5});
  EXPECT_EQ(GetActiveWindow(), first);
  const auto activation = std::find_if(seen_.begin(), seen_.end(), [&](const MSG& m) {
    return m.hwnd == first && m.message == WM_ACTIVATE;
  });
  ASSERT_NE(activation, seen_.end());
  EXPECT_EQ(LOWORD(activation->wParam), WA_CLICKACTIVE);
  EXPECT_TRUE(platform::ui::PumpUntil([&] { return Count(WM_LBUTTONDOWN) == 1; }));
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST_F(InputTest, DraggingTheTitleMovesTheWindow) {
  const HWND window = Make(WS_POPUP | WS_CAPTION, 100, 100, 200, 150);
  // The start lies 10 above the client area, in the caption. The second point is a distance: 100 +
  // 100 gives left 200, and 100 + 60 gives top 160.
  platform::ui::Drag(window, POINT{50, -10}, POINT{100, 60});
  EXPECT_TRUE(platform::ui::PumpUntil([&] { return Count(WM_EXITSIZEMOVE) == 1; }));
  EXPECT_EQ(Count(WM_ENTERSIZEMOVE), 1u);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 200);
  EXPECT_EQ(rect.top, 160);
  DestroyWindow(window);
}

}  // namespace
