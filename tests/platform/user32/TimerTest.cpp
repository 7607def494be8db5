/*
 * Tests window timers on the virtual clock that UserTest installs, so the ticks can be counted
 * exactly. The window procedure writes message numbers through a file-wide pointer into the
 * running fixture's record, and the tests count WM_TIMER there or peek at the queue themselves.
 * The first test pumps with GetMessageW and lets the idle clock advance carry time forward; tests
 * that switch this off step the clock by hand and drain the queue with PeekMessageW.
 */
#include <vector>

#include "platform/user32/UserTest.h"
#include "platform/Clock.h"
#include "platform/WinError.h"
#include "ui/UiDriver.h"

namespace {

using std::chrono::milliseconds;

milliseconds Now() {
  return std::chrono::duration_cast<milliseconds>(platform::ReadClock().monotonic);
}

// The messages a window got, in order, and whether it kills its timer at
// the first tick.
struct Seen {
  std::vector<UINT> messages;
  bool killAtFirstTick = false;
};
Seen* seen = nullptr;

LRESULT CALLBACK Recording(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages numbered below WM_PAINT, such as WM_CREATE, WM_MOVE and WM_SIZE, are left out.
  if (seen != nullptr && message >= WM_PAINT) seen->messages.push_back(message);
  // The wParam of WM_TIMER is the timer's id, so this ends just the timer that ticked.
  if (message == WM_TIMER && seen != nullptr && seen->killAtFirstTick) KillTimer(window, wParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

class TimerTest : public UserTest {
 protected:
  TimerTest() {
    // Set before the window is made, since Recording already gets messages during creation.
    seen = &seen_;
    window_ = CreateWindowExW(0, ClassWith(Recording), L"", WS_POPUP, 0, 0, 50, 50, nullptr,
                              nullptr, nullptr, nullptr);
  }
  ~TimerTest() override {
    // Destroyed while seen_ still exists, because Recording writes to it until the window is gone;
    // UserTest's destructor counts the windows after this.
    DestroyWindow(window_);
    seen = nullptr;
  }

  // Handles messages until the clock reaches `until`.
  void PumpUntil(milliseconds until) {
    // The clock is read before each wait, so a tick due exactly at the limit is still handled and
    // no wait follows it.
    MSG message{};
    while (Now() < until && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  }

  std::size_t Ticks() const {
    return std::count(seen_.messages.begin(), seen_.messages.end(), WM_TIMER);
  }

  Seen seen_;
  HWND window_ = nullptr;
};

TEST_F(TimerTest, AFortyMillisecondTimerTicksTwentyFiveTimesInASimulatedSecond) {
  const milliseconds start = Now();
  // A tick every 40 ms makes 1000 / 40 = 25, the last one at 1000 ms, which is also where the
  // clock must stop.
  ASSERT_EQ(SetTimer(window_, 33807, 40, nullptr), 33807u);
  PumpUntil(start + milliseconds(1000));
  EXPECT_EQ(Ticks(), 25u);
  EXPECT_EQ(Now(), start + milliseconds(1000));
  EXPECT_TRUE(KillTimer(window_, 33807));
}

TEST_F(TimerTest, KillTimerInsideTheTickStopsTheTicks) {
  seen_.killAtFirstTick = true;
  SetTimer(window_, 1, 100, nullptr);
  platform::SetIdleClockAdvance(false);
  platform::ui::AdvanceClock(milliseconds(1000));
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  // Ten more periods pass, so a timer that had survived the first tick would show up as a second
  // one.
  platform::ui::AdvanceClock(milliseconds(1000));
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_EQ(Ticks(), 1u);
  EXPECT_EQ(platform::LiveTimerCount(), 0u);
}

TEST_F(TimerTest, SettingAnIdAgainRestartsItAndShortPeriodsCountAsTen) {
  platform::SetIdleClockAdvance(false);
  MSG message{};
  SetTimer(window_, 1, 100, nullptr);
  platform::ui::AdvanceClock(milliseconds(60));
  // Set again at 60 ms, the timer is next due at 160, not at 100: the peek at 120 finds nothing,
  // the one at 160 a tick.
  SetTimer(window_, 1, 100, nullptr);
  platform::ui::AdvanceClock(milliseconds(60));
  EXPECT_FALSE(PeekMessageW(&message, window_, WM_TIMER, WM_TIMER, PM_REMOVE));
  platform::ui::AdvanceClock(milliseconds(40));
  EXPECT_TRUE(PeekMessageW(&message, window_, WM_TIMER, WM_TIMER, PM_REMOVE));
  // However late the thread looks, one tick waits per timer.
  platform::ui::AdvanceClock(milliseconds(1000));
  EXPECT_TRUE(PeekMessageW(&message, window_, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(PeekMessageW(&message, window_, WM_TIMER, WM_TIMER, PM_REMOVE));

  // The period of 1 ms is raised to 10, so nothing waits after 9 ms and a tick does after 10.
  // Timer 1 is killed so that its ticks can't be taken for those of timer 2.
  SetTimer(window_, 2, 1, nullptr);
  KillTimer(window_, 1);
  platform::ui::AdvanceClock(milliseconds(9));
  EXPECT_FALSE(PeekMessageW(&message, window_, WM_TIMER, WM_TIMER, PM_REMOVE));
  platform::ui::AdvanceClock(milliseconds(1));
  EXPECT_TRUE(PeekMessageW(&message, window_, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(message.wParam, 2u);
  KillTimer(window_, 2);
}

TEST_F(TimerTest, PostedMessagesComeBeforePaintAndPaintBeforeTimers) {
  platform::SetIdleClockAdvance(false);
  ShowWindow(window_, SW_SHOWNA);
  SetTimer(window_, 1, 10, nullptr);
  platform::ui::AdvanceClock(milliseconds(10));
  // Posted last but expected first: by now a paint and a tick are waiting as well.
  PostMessageW(window_, WM_APP, 0, 0);
  MSG message{};
  std::vector<UINT> order;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(message.message);
    if (message.message == WM_TIMER) KillTimer(window_, 1);
    // DefWindowProcW validates the window on WM_PAINT; without that the paint would stay due and
    // the loop would not get past it.
    DispatchMessageW(&message);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_APP, WM_PAINT, WM_TIMER}));
}

TEST_F(TimerTest, TimersDieWithTheirWindowAndRefuseBadWindows) {
  const HWND other = CreateWindowExW(0, ClassWith(DefWindowProcW), L"", WS_POPUP, 0, 0, 5, 5,
                                     nullptr, nullptr, nullptr, nullptr);
  SetTimer(other, 1, 100, nullptr);
  EXPECT_EQ(platform::LiveTimerCount(), 1u);
  DestroyWindow(other);
  EXPECT_EQ(platform::LiveTimerCount(), 0u);
  // Cleared so that the error read below can only come from the refused SetTimer.
  SetLastError(0);
  EXPECT_EQ(SetTimer(other, 1, 100, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
