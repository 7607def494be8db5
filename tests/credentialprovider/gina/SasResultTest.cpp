// What the module keeps of msgina's answer to a logged-out Ctrl+Alt+Del:
// every answer stops the logon threads; a logon keeps its token, whose
// account the unlock dialog then asks the user's face for; without one the
// unlock dialog has nobody to verify and says so once in the log.
#include <gtest/gtest.h>

#include <string>

#include "credentialprovider/gina/InProcessGina.h"
#include "support/AsciiText.h"
#include "support/Screenshot.h"

namespace {

using ginatest::InProcessGina;
using testsupport::WinlogonMachine;

constexpr std::int32_t kGeometrySettled = 2;
constexpr char kNoToken[] = "LastLoggedOnToken is empty";
constexpr UINT_PTR kPictureTimer = 0x7E57;

TEST(SasResultTest, TheLoggedOnAccountIsTheOneTheUnlockDialogVerifies) {
  const struct {
    bool logsOn;
    int action;
    const wchar_t* verifiedUser;
    const char* verifiedSid;
    std::size_t noTokenRecords;
    const char* picture;
  } cases[] = {
      {false, WLX_SAS_ACTION_NONE, L"", "", 1, "UnlockDialogWithoutLogon"},
      {true, WLX_SAS_ACTION_LOGON, WinlogonMachine::kUser, WinlogonMachine::kSid, 0,
       "UnlockDialogAfterLogon"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logsOn);
    InProcessGina gina;
    ASSERT_TRUE(gina.Loaded());
    ASSERT_TRUE(gina.Initialize());
    zandrel::ModuleController& controller = zandrel::TheController();

    bool uiThreadHeld = false;
    zandrel::WinAccount verified;
    gina.Observe([&](HWND dialog, WORD number, UINT message) {
      // The logon dialog's second tick: the threads run and the dialog
      // has settled; now the user answers.
      if (number == ginatest::kLogonTemplate && message == WM_TIMER &&
          controller.GetUILoopState() == kGeometrySettled) {
        uiThreadHeld = controller.HoldsUIThread();
        if (c.logsOn) {
          SetDlgItemTextW(dialog, ginatest::kLogonUser, WinlogonMachine::kUser);
          SetDlgItemTextW(dialog, ginatest::kLogonPassword, WinlogonMachine::kPassword);
        }
        PostMessageW(dialog, WM_COMMAND, c.logsOn ? IDOK : IDCANCEL, 0);
      } else if (number == ginatest::kUnlockTemplate && message == WM_INITDIALOG) {
        verified = controller.GetAccountToVerify();
        // A timer comes after the dialog's first paint: the picture, then
        // the user gives up.
        SetTimer(dialog, kPictureTimer, 10, nullptr);
      } else if (number == ginatest::kUnlockTemplate && message == WM_TIMER) {
        KillTimer(dialog, kPictureTimer);
        platform::ui::SaveScreenshot("credentialprovider_gina", c.picture, dialog);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      }
    });
    HANDLE token = nullptr;
    EXPECT_EQ(gina.LoggedOutSas(&token), c.action);
    EXPECT_EQ(token != nullptr, c.logsOn);
    EXPECT_TRUE(uiThreadHeld);
    EXPECT_FALSE(controller.HoldsUIThread());
    EXPECT_FALSE(controller.HoldsXPWrapThread());

    EXPECT_EQ(gina.LockedSas(), WLX_SAS_ACTION_NONE);
    EXPECT_EQ(verified.GetUserName(), c.verifiedUser);
    EXPECT_EQ(verified.GetStrSid(), testsupport::Wide(c.verifiedSid));
    const std::string log = gina.Log();
    EXPECT_EQ(ginatest::CountOf(log, kNoToken), c.noTokenRecords) << log;
    if (token != nullptr) CloseHandle(token);
  }
}

}  // namespace
