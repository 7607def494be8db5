// The face logon below Windows 6, end to end. On msgina's logon
// dialog, with the wrap window over it and the tile beside it, the person
// clicks "LogOn with face"; the recognised account's credentials are typed
// into the dialog and msgina logs that user on. After the lock, the tile on
// msgina's unlock dialog unlocks the workstation with the same face.
#include <gtest/gtest.h>

#include <string>

#include "credentialprovider/control/ThreadWindows.h"
#include "credentialprovider/gina/MsginaDialogWatch.h"
#include "credentialprovider/gina/XPLogonScreenTest.h"
#include "platform/WinHandle.h"
#include "platform/WinWlx.h"
#include "support/Screenshot.h"
#include "support/winlogon/WinlogonMachine.h"
#include "ui/UiDriver.h"
#include "winlogonscreen/TokenUser.h"

namespace {

using namespace ginatest;
using testsupport::WinlogonMachine;
using winlogonscreen::UserSidOf;

constexpr int kFaceButton = 1026;

// Rests the mouse on the tile until its face button shows, and clicks it.
void ClickFaceButtonOfTheTile(const wchar_t* expectedText) {
  const HWND tile = AwaitShownModuleWindow(kTileTemplate);
  ASSERT_NE(tile, nullptr);
  platform::ui::Hover(tile, POINT{60, 60});
  const HWND faceButton = platform::ui::FindById(tile, kFaceButton);
  ASSERT_NE(faceButton, nullptr);
  ASSERT_TRUE(cptest::Eventually([&] { return IsWindowVisible(faceButton) != FALSE; }));
  EXPECT_EQ(platform::ui::TextOf(faceButton), expectedText);
  platform::ui::Click(faceButton, POINT{5, 5});
}

class XPRoadTest : public XPLogonScreenTest {
 protected:
  XPRoadTest() {
    Command("camera Front");
    Command("capture 3 64 48");
    Command(std::string("account ") + WinlogonMachine::kSid + " alice Tulip-7");
    Command(std::string("profile 7 ") + WinlogonMachine::kSid);
    Command("identify 7");
  }
};

TEST_F(XPRoadTest, AFaceLogsOnThroughMsginasDialogAndUnlocksTheLockedWorkstation) {
  HANDLE token = nullptr;
  const int logon = watch_.RunWith([&] { return LoggedOutSas(&token); }, [&] {
    const HWND dialog = watch_.AwaitDialog(0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(AwaitWrapOver(dialog), nullptr);
    ClickFaceButtonOfTheTile(L"LogOn with face");
    // The credentials typed in and OK pressed end the dialog.
    EXPECT_TRUE(cptest::Eventually([&] { return !IsWindow(dialog); }));
  });
  ASSERT_EQ(logon, WLX_SAS_ACTION_LOGON);
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(UserSidOf(token), WinlogonMachine::kSid);
  EXPECT_EQ(watch_.Dialogs().size(), 1u);

  gina_.Host().Lock();
  const int unlock = watch_.RunWith([&] { return gina_.Host().LockedSas(); }, [&] {
    const HWND dialog = watch_.AwaitDialog(1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(watch_.Dialogs()[1].templateNumber, kUnlockTemplate);
    ASSERT_NE(AwaitShownModuleWindow(kTileTemplate), nullptr);
    platform::ui::SaveScreenshot("credentialprovider", "xp_unlock_dialog_and_tile");
    ClickFaceButtonOfTheTile(L"Unlock with face");
    EXPECT_TRUE(cptest::Eventually([&] { return !IsWindow(dialog); }));
  });
  EXPECT_EQ(unlock, WLX_SAS_ACTION_UNLOCK_WKSTA);
  EXPECT_EQ(watch_.Dialogs().size(), 2u);
  CloseHandle(token);
}

}  // namespace
