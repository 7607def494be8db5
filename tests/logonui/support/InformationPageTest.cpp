/*
 * Prepares the clock, the screen and the style provider before a test and checks for leftovers
 * after it.
 */
#include "logonui/support/InformationPageTest.h"

#include "platform/Clock.h"
#include "platform/WinUser.h"
#include "style/GlobalStyleProvider.h"

namespace logonuitest {

InformationPageTest::InformationPageTest() : windowsBefore_(platform::LiveWindowCount()) {
  platform::UseVirtualClock();
  platform::SetScreenSize(1024, 768);
  platform::SetIdleClockAdvance(true);
  zandrel::CreateGlobalStyleProvider();
}

// The members are destroyed only after this body, so the counts are taken while controller_ still
// exists.
InformationPageTest::~InformationPageTest() {
  zandrel::DeleteGlobalStyleProvider();
  EXPECT_EQ(platform::LiveWindowCount(), windowsBefore_) << "a window outlived the test";
  EXPECT_EQ(platform::LiveTimerCount(), 0u) << "a timer outlived the test";
  platform::UseRealClock();
}

}  // namespace logonuitest
