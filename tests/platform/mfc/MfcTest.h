// The fixture of the MFC tests: a platform root of its own, the virtual
// clock, a 1024 x 768 screen, and a check that no window or timer of the
// test outlives it.
#pragma once

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/WinUser.h"
#include "support/ScopedPlatformRoot.h"

class MfcTest : public ::testing::Test {
 protected:
  MfcTest() {
    platform::UseVirtualClock();
    platform::SetScreenSize(1024, 768);
    platform::SetIdleClockAdvance(true);
  }

  ~MfcTest() override {
    EXPECT_EQ(platform::LiveWindowCount(), windowsBefore_) << "a window outlived the test";
    EXPECT_EQ(platform::LiveTimerCount(), 0u) << "a timer outlived the test";
    platform::UseRealClock();
  }

  testsupport::ScopedPlatformRoot root_;

 private:
  std::size_t windowsBefore_ = platform::LiveWindowCount();
};
