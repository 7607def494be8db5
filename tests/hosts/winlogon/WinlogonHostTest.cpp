// The Winlogon test host with the fake msgina as its GINA: negotiation and
// initialisation through the recording table, the logon and unlock dialogs
// shown through it, the password check and the program form of the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgina/FakeMsginaSwitches.h"
#include "platform/Clock.h"
#include "platform/WinHandle.h"
#include "hosts/DispatchRecorder.h"
#include "hosts/WinlogonHost.h"
#include "support/AsciiText.h"
#include "support/ChildProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/Screenshot.h"
#include "support/winlogon/WinlogonMachine.h"
#include "winlogonscreen/TokenUser.h"

namespace {

using hosts::DispatchRecorder;
using hosts::WinlogonHost;

// The tests only compare this value: it goes in through Initialize and must come back as the
// handle in the recorded dialog call.
HANDLE const kSession = reinterpret_cast<HANDLE>(0x2A0);

// Holds bare pointers without copying the text, so the strings must outlive the script that types
// them. The tests pass literals.
struct Typing {
  const wchar_t* user;
  const wchar_t* password;
  const wchar_t* domain;
};

// Types into the first dialog of `templateNumber` and presses OK; cancels
// every later one. Counts the dialogs and writes the first one's picture.
class DialogScript {
 public:
  DialogScript(WORD templateNumber, Typing typing, int userId, int passwordId, int domainId,
               std::string picture)
      : templateNumber_(templateNumber),
        typing_(typing),
        ids_{userId, passwordId, domainId},
        picture_(std::move(picture)) {
    // The observer captures this, so the script has to stay in place until its destructor removes
    // the observer again.
    DispatchRecorder::Instance().SetDialogObserver(
        [this](HWND dialog, WORD number, UINT message, WPARAM wParam, LPARAM) {
          if (number != templateNumber_) return;
          if (message == WM_INITDIALOG) Play(dialog);
          // For WM_TIMER wParam is the timer's id, which keeps the dialog's own timers from
          // pressing OK.
          if (message == WM_TIMER && wParam == kPressOkTimer) PressOk(dialog);
        });
  }
  ~DialogScript() { DispatchRecorder::Instance().SetDialogObserver({}); }

  // Counts each matching dialog as it initialises, the cancelled ones too. A value of 2 therefore
  // means one answered dialog and one that was shown again and cancelled.
  int shown = 0;
  // What the user field held before the script typed into it, taken from the first dialog only.
  std::wstring prefilledUser;

 private:
  void Play(HWND dialog) {
    if (++shown > 1) {
      // Posted rather than sent, so the dialog handles it after WM_INITDIALOG has finished.
      // Cancelling also ends the sequence, as the same wrong input would otherwise only bring up
      // another dialog.
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    wchar_t user[64];
    GetDlgItemTextW(dialog, ids_[0], user, 64);
    prefilledUser = user;
    SetDlgItemTextW(dialog, ids_[0], typing_.user);
    SetDlgItemTextW(dialog, ids_[1], typing_.password);
    SetDlgItemTextW(dialog, ids_[2], typing_.domain);
    // The dialog paints when its queue runs dry: a timer, which comes after
    // painting, takes the picture and presses OK.
    SetTimer(dialog, kPressOkTimer, 10, nullptr);
  }

  void PressOk(HWND dialog) {
    // A window timer repeats until it is killed. Stopping it first keeps a slow screenshot from
    // leading to a second OK.
    KillTimer(dialog, kPressOkTimer);
    if (!picture_.empty()) platform::ui::SaveScreenshot("winlogon_host", picture_);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }

  static constexpr UINT_PTR kPressOkTimer = 0x7E57;

  WORD templateNumber_;
  Typing typing_;
  int ids_[3];
  std::string picture_;
};

class WinlogonHostTest : public ::testing::Test {
 protected:
  // The clock and the recorder are shared by the whole process, so each test starts by clearing
  // recorded calls, and the destructor returns to the real clock for whatever runs next.
  WinlogonHostTest() {
    platform::UseVirtualClock();
    platform::SetIdleClockAdvance(true);
    DispatchRecorder::Instance().Clear();
  }
  ~WinlogonHostTest() override { platform::UseRealClock(); }

  // The fake msgina as the host's GINA, negotiated and initialised.
  void StartSession() {
    ASSERT_TRUE(host_.Load(testsupport::Wide(FAKE_MSGINA)));
    DWORD version = 0;
    ASSERT_TRUE(host_.Negotiate(&version));
    EXPECT_EQ(version, WLX_VERSION_1_4);
    ASSERT_TRUE(host_.Initialize(kSession));
    // Drops what negotiation and initialisation recorded, so a test can count calls from the first
    // dialog onwards.
    DispatchRecorder::Instance().Clear();
  }

  // Runs one logged-out SAS with a script answering the dialogs, and leaves the dialog count and
  // the user's SID in the fixture. The SID is written only when a token comes back, so a test that
  // expects it empty must not have logged on before.
  int LogOn(Typing typing, std::string picture = {}) {
    DialogScript script(msgina::kLogonDialog, typing, msgina::kLogonUser, msgina::kLogonPassword,
                        msgina::kLogonDomain, std::move(picture));
    HANDLE token = nullptr;
    const int action = host_.LoggedOutSas(&token);
    logonDialogs_ = script.shown;
    // The token belongs to the caller, who reads the SID from it and then closes it.
    if (token != nullptr) {
      loggedOnSid_ = winlogonscreen::UserSidOf(token);
      CloseHandle(token);
    }
    return action;
  }

  // Declared before host_, so the machine is set up first and torn down last.
  testsupport::WinlogonMachine machine_{{}};
  WinlogonHost host_;
  int logonDialogs_ = 0;
  std::string loggedOnSid_;
};

TEST_F(WinlogonHostTest, TheLogonDialogAnswersLogonWithATokenOfTheCheckedUser) {
  StartSession();
  // The name is typed as Alice here and as alice in other tests, and both must log on. The empty
  // domain is accepted as well.
  ASSERT_EQ(LogOn({L"Alice", L"Tulip-7", L""}, "LogonDialog"), WLX_SAS_ACTION_LOGON);
  EXPECT_EQ(logonDialogs_, 1);
  EXPECT_EQ(loggedOnSid_, testsupport::WinlogonMachine::kSid);

  const auto calls = DispatchRecorder::Instance().Calls();
  // StartSession cleared the recorder, so the single entry is the logon dialog.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].function, "WlxDialogBoxParam");
  EXPECT_EQ(calls[0].wlx, kSession);
  // The second argument is the template. Given by number it appears here and templateText stays
  // empty; the string switch test below shows the other form.
  EXPECT_EQ(calls[0].arguments[1], ULONG_PTR{msgina::kLogonDialog});
  EXPECT_TRUE(calls[0].templateText.empty());
}

TEST_F(WinlogonHostTest, AFailedLogonShowsTheDialogAgain) {
  struct Case {
    const char* what;
    Typing typing;
  };
  // Each row differs in one field from the input that works, which is alice with Tulip-7 and no
  // domain.
  const Case cases[] = {
      {"wrong password", {L"alice", L"Iris-3", L""}},
      {"unknown user", {L"carol", L"Tulip-7", L""}},
      {"another domain", {L"alice", L"Tulip-7", L"ELSEWHERE"}},
      {"no password", {L"alice", L"", L""}},
  };
  StartSession();
  for (const Case& c : cases) {
    // The script cancels the second dialog.
    EXPECT_EQ(LogOn(c.typing), WLX_SAS_ACTION_NONE) << c.what;
    // The first dialog took the input and the second was cancelled, so the refusal led back to the
    // dialog instead of ending the call.
    EXPECT_EQ(logonDialogs_, 2) << c.what;
    EXPECT_TRUE(loggedOnSid_.empty()) << c.what;
  }
}

TEST_F(WinlogonHostTest, OnlyTheLoggedOnUserUnlocksTheWorkstation) {
  StartSession();
  ASSERT_EQ(LogOn({L"alice", L"Tulip-7", L"XPBOX"}), WLX_SAS_ACTION_LOGON);
  host_.Lock();
  {
    // The inner scope removes bob's observer before alice's script sets hers. Both scripts use the
    // one recorder instance, so a later end of bob's would clear the observer alice depends on.
    DialogScript bob(msgina::kUnlockDialog, {L"bob", L"Iris-3", L""}, msgina::kUnlockUser,
                     msgina::kUnlockPassword, msgina::kUnlockDomain, {});
    EXPECT_EQ(host_.LockedSas(), WLX_SAS_ACTION_NONE);
    EXPECT_EQ(bob.shown, 2);
  }
  DialogScript alice(msgina::kUnlockDialog, {L"alice", L"Tulip-7", L""}, msgina::kUnlockUser,
                     msgina::kUnlockPassword, msgina::kUnlockDomain, "UnlockDialog");
  EXPECT_EQ(host_.LockedSas(), WLX_SAS_ACTION_UNLOCK_WKSTA);
  // The unlock dialog already names the user who logged on, before the script types anything.
  EXPECT_EQ(alice.prefilledUser, L"alice");
}

TEST_F(WinlogonHostTest, TheStringSwitchNamesTheLogonTemplateByText) {
  // Set before StartSession, so the switch is in the environment before the GINA is even loaded.
  testsupport::ScopedEnvironment switches(msgina::kSwitchesVariable, msgina::kStringTemplateSwitch);
  StartSession();
  int shown = 0;
  // A template named by text has no number, so the observer sees 0. The dialog is cancelled at
  // once, as only the way it was requested matters.
  DispatchRecorder::Instance().SetDialogObserver(
      [&shown](HWND dialog, WORD number, UINT message, WPARAM, LPARAM) {
        if (message != WM_INITDIALOG) return;
        EXPECT_EQ(number, 0);
        ++shown;
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      });
  HANDLE token = nullptr;
  EXPECT_EQ(host_.LoggedOutSas(&token), WLX_SAS_ACTION_NONE);
  // The lambda refers to the local variable shown, so it must be removed before this function
  // returns.
  DispatchRecorder::Instance().SetDialogObserver({});
  EXPECT_EQ(shown, 1);
  const auto calls = DispatchRecorder::Instance().Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].templateText, L"1500");
}

TEST_F(WinlogonHostTest, TheTwoBuildsDifferOnlyInTheOptionalEntryPoints) {
  const char* const required[] = {"WlxActivateUserShell",
                                  "WlxDisplayLockedNotice",
                                  "WlxDisplaySASNotice",
                                  "WlxDisplayStatusMessage",
                                  "WlxGetStatusMessage",
                                  "WlxInitialize",
                                  "WlxIsLockOk",
                                  "WlxIsLogoffOk",
                                  "WlxLoggedOnSAS",
                                  "WlxLoggedOutSAS",
                                  "WlxLogoff",
                                  "WlxNegotiate",
                                  "WlxNetworkProviderLoad",
                                  "WlxRemoveStatusMessage",
                                  "WlxScreenSaverNotify",
                                  "WlxShutdown",
                                  "WlxWkstaLockedSAS",
                                  "WlxGetConsoleSwitchCredentials"};
  const char* const optional[] = {"WlxStartApplication", "WlxReconnectNotify",
                                  "WlxDisconnectNotify"};
  for (const char* file : {FAKE_MSGINA, FAKE_MSGINA_FULL}) {
    WinlogonHost host;
    ASSERT_TRUE(host.Load(testsupport::Wide(file)));
    const bool full = std::string(file) == FAKE_MSGINA_FULL;
    for (const char* name : required) EXPECT_NE(host.Export(name), nullptr) << name;
    // Comparing with full checks both directions: the full build must export these names, and the
    // other build must lack them.
    for (const char* name : optional) EXPECT_EQ(host.Export(name) != nullptr, full) << name;
  }
}

TEST_F(WinlogonHostTest, TheRefuseSwitchFailsInitialisation) {
  // The switch stands second in a comma-separated list, so it must be found behind an entry that
  // means something else.
  testsupport::ScopedEnvironment switches(msgina::kSwitchesVariable, "other,refuse-initialize");
  ASSERT_TRUE(host_.Load(testsupport::Wide(FAKE_MSGINA)));
  EXPECT_FALSE(host_.Initialize(kSession));
}

TEST(WinlogonHostProgramTest, ItAnswersOneLineACommand) {
  testsupport::WinlogonMachine machine{{}};
  testsupport::ChildProcess program(WINLOGON_HOST_PROGRAM, {});
  // Error 126 is Windows' code for a module that was not found, and 00010004 is WLX version 1.4 in
  // hexadecimal. The rows run in order against one process, so the second load also shows that a
  // failed one does no lasting harm, and the unknown command comes last, just before quit must
  // still work.
  const std::pair<std::string, std::string> dialogue[] = {
      {"load /nowhere/msgina.dll", "load 0 126"},
      {std::string("load ") + FAKE_MSGINA_FULL, "load 1"},
      {"negotiate", "negotiate 1 00010004"},
      {"initialize", "initialize 1"},
      {"calls", "end"},
      {"dance", "unknown dance"},
  };
  // One line is read for each line written. A command that answered with two lines would shift all
  // later answers.
  for (const auto& [command, answer] : dialogue) {
    program.WriteLine(command);
    EXPECT_EQ(program.ReadLine(), answer) << command;
  }
  program.WriteLine("quit");
  EXPECT_EQ(program.Wait(), 0);
}

}  // namespace
