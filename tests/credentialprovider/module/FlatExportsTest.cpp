// The module's flat entry points, loaded by name, against the logon-service
// double running as a process of its own, on a clock twice as fast.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "controller/ServiceProcessTest.h"
#include "credentialprovider/FlatExports.h"
#include "credentialprovider/control/ThreadWindows.h"
#include "credentialprovider/module/LoadedModule.h"
#include "credentialprovider/module/ModuleDialogs.h"
#include "platform/Clock.h"
#include "platform/WinTime.h"
#include "support/AccountDatabaseFile.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace {

using cptest::Eventually;

HWND OtherThreadsDialog(WORD number) {
  for (HWND window : cptest::OtherThreadsWindows()) {
    if (cptest::ShowsModuleDialog(window, number)) return window;
  }
  return nullptr;
}

class FlatExportsTest : public ServiceProcessTest {
 protected:
  FlatExportsTest() {
    testsupport::SeedAccounts(root_.Path(),
                              "user:PC:admin:S-1-5-21-1-2-3-500:Administrators:\n"
                              "user:PC:ann:S-1-5-21-7-7-7-1001:Users:Ann Lee\n");
    platform::SetScreenSize(1024, 768);
    RoadClock();
  }

  template <typename Function>
  Function* Entry(const char* name) {
    Function* entry = module_->Entry<Function>(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry;
  }

  std::optional<cptest::LoadedModule> module_{std::in_place};
};

TEST_F(FlatExportsTest, TheTestEntryLogsAFaceOnThroughTheTileAndShowsTheAccount) {
  Command("camera Front");
  // Long enough (two seconds of polls) for the page to be pictured painted.
  Command("capture 50 64 48");
  Command("account S-1-5-21-7-7-7-1001 ann ann-password");
  Command("profile 7 S-1-5-21-7-7-7-1001");
  Command("identify 7");
  platform::TakeMessageBoxes();

  Entry<decltype(StartVistaLogonUIThread)>("StartVistaLogonUIThread")();
  HWND tile = nullptr;
  ASSERT_TRUE(Eventually([&] { return (tile = OtherThreadsDialog(103)) != nullptr; }));
  const DWORD uiThread = GetWindowThreadProcessId(tile, nullptr);
  EXPECT_NE(uiThread, GetCurrentThreadId());

  platform::ui::Hover(tile, POINT{60, 60});
  const HWND faceButton = platform::ui::FindById(tile, 1026);
  ASSERT_NE(faceButton, nullptr);
  ASSERT_TRUE(Eventually([&] { return IsWindowVisible(faceButton) != FALSE; }));
  EXPECT_EQ(platform::ui::TextOf(faceButton), L"LogOn with face");
  platform::ui::SaveScreenshot("credentialprovider", "module_tile_hovered");
  platform::ui::Click(faceButton, POINT{5, 5});

  HWND capture = nullptr;
  ASSERT_TRUE(Eventually([&] { return (capture = OtherThreadsDialog(101)) != nullptr; }));
  Eventually([&] { return platform::ui::IsPainted(capture) || !IsWindow(capture); });
  platform::ui::SaveScreenshot("credentialprovider", "module_capture_page");

  std::vector<platform::MessageBoxRecord> boxes;
  ASSERT_TRUE(Eventually([&] {
    for (platform::MessageBoxRecord& box : platform::TakeMessageBoxes()) boxes.push_back(box);
    return !boxes.empty();
  }));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, nullptr);
  EXPECT_EQ(boxes[0].caption, L"Glimra successfull logon");
  EXPECT_EQ(boxes[0].text,
            L"Congratulations! You have logged on to Windows with Glimra - the best in its class "
            L"face logon tool!\nUser:     ann\nDomain:   PC\nPassword: *******");

  Entry<decltype(StopUIThread)>("StopUIThread")();
  Entry<decltype(WaitOnStopUIThread)>("WaitOnStopUIThread")(5000);
  EXPECT_TRUE(cptest::OtherThreadsWindows().empty());
}

TEST_F(FlatExportsTest, WaitingWithoutAUIThreadReturnsAtOnce) {
  // On the virtual clock a timed wait moves platform time on by its whole
  // length, so any wait at all shows; a loaded host's delays do not.
  platform::UseVirtualClock();
  const DWORD before = GetTickCount();
  Entry<decltype(WaitOnStopUIThread)>("WaitOnStopUIThread")(INFINITE);
  EXPECT_EQ(GetTickCount() - before, 0u);
}

TEST_F(FlatExportsTest, UnloadingEndsAUIThreadThatWaitsOnASilentServiceAfterFiveSeconds) {
  // The five seconds of the unload's wait pass well within the forty
  // seconds the thread waits for the service's answer; the fixture's clock
  // leaves the client time to register on a busy machine first, where a
  // faster one gave up before sending the request this test waits for.
  Command("script silence");
  Entry<decltype(StartVistaLogonUIThread)>("StartVistaLogonUIThread")();
  ASSERT_TRUE(Eventually([&] { return Query("requests") != "0"; }));

  const DWORD before = GetTickCount();
  module_.reset();
  const DWORD unloading = GetTickCount() - before;
  EXPECT_GE(unloading, 5000u);
  EXPECT_LT(unloading, 40000u);
  EXPECT_TRUE(cptest::OtherThreadsWindows().empty());
}

}  // namespace
