// The fixture of the User32 tests: a platform root of its own, the virtual
// clock, a 1024 x 768 screen, and a check that no window or timer of the
// test outlives it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "platform/Clock.h"
#include "platform/WinUser.h"
#include "support/ScopedPlatformRoot.h"

class UserTest : public ::testing::Test {
 protected:
  UserTest() {
    platform::UseVirtualClock();
    platform::SetScreenSize(1024, 768);
    platform::SetIdleClockAdvance(true);
  }

  ~UserTest() override {
    EXPECT_EQ(platform::LiveWindowCount(), windowsBefore_) << "a window outlived the test";
    EXPECT_EQ(platform::LiveTimerCount(), 0u) << "a timer outlived the test";
    platform::TakeMessageBoxes();
    platform::UseRealClock();
  }

  // A registered class whose procedure is `procedure`, for the test's windows.
  static const wchar_t* ClassWith(WNDPROC procedure, UINT style = 0) {
    static int serial = 0;
    static std::deque<std::wstring> names;  // stable: callers keep the pointers
    names.push_back(L"UserTestClass" + std::to_wstring(++serial));
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = names.back().c_str();
    EXPECT_NE(RegisterClassExW(&windowClass), 0);
    return names.back().c_str();
  }

  testsupport::ScopedPlatformRoot root_;

 private:
  std::size_t windowsBefore_ = platform::LiveWindowCount();
};
