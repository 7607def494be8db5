// Recognised credentials handed to the interceptor as the controller's logon
// provider: typed into msgina's logon dialog and confirmed within one
// message while the dialog shows, dropped without a dialog, never typed
// twice, and left alone when the dialog cannot take them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "credentialprovider/gina/InProcessGina.h"
#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "support/Screenshot.h"
#include "support/SecretWatch.h"
#include "unmanaged/security/WinSID.h"
#include "unmanaged/security/WinTokenInformation.h"

namespace {

using ginatest::InProcessGina;
using ginatest::ItemText;
using ginatest::kLogonDomain;
using ginatest::kLogonPassword;
using ginatest::kLogonTemplate;
using ginatest::kLogonUser;
using ginatest::OkPressPending;
using testsupport::WinlogonMachine;
using zandrel::kCredentialsArrivedMessage;

constexpr wchar_t kAliceSid[] = L"S-1-5-21-1-2-3-1001";
// What the logon service still holds after the user changed the password:
// msgina refuses it.
constexpr wchar_t kStalePassword[] = L"Tulip-of-last-year";
constexpr UINT_PTR kTestTimer = 0x7E57;
// The record of a failure that ended the typing.
constexpr char kAutoLogonRecord[] = "[GlimraDTInterceptor::AutoLogon]: EXCEPTION CATCHED";

zandrel::LogonCredentials Alice(const wchar_t* password) {
  zandrel::LogonCredentials credentials;
  credentials.sid = kAliceSid;
  credentials.password = zandrel::StringSecured(password);
  return credentials;
}

std::wstring TokenUser(HANDLE token) {
  const zandrel::WinTokenInformation<TOKEN_USER> user(token);
  return zandrel::WinSID(user->User.Sid).StrSid();
}

// What the logon dialog held once an arrival of credentials was handled.
struct Typed {
  std::wstring user;
  std::wstring domain;
  std::wstring password;
  bool okPending = false;

  friend bool operator==(const Typed&, const Typed&) = default;
};

Typed TypedInto(HWND dialog) {
  return {ItemText(dialog, kLogonUser), ItemText(dialog, kLogonDomain),
          ItemText(dialog, kLogonPassword), OkPressPending(dialog)};
}

// What an arrival typed; a dialog left unconfirmed is cancelled, so that a
// failure ends the test instead of leaving the dialog open.
Typed TypedOrCancelled(HWND dialog) {
  const Typed typed = TypedInto(dialog);
  if (!typed.okPending) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  return typed;
}

void PrintTo(const Typed& typed, std::ostream* out) {
  *out << testing::PrintToString(typed.user) << ' ' << testing::PrintToString(typed.domain) << ' '
       << testing::PrintToString(typed.password) << (typed.okPending ? " OK" : " no OK");
}

// Whether an arrival of credentials waits in the calling thread's queue.
bool ArrivalQueued() {
  MSG message{};
  return PeekMessageW(&message, nullptr, kCredentialsArrivedMessage, kCredentialsArrivedMessage,
                      PM_NOREMOVE) != FALSE;
}

class DeliveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gina_.Loaded());
    ASSERT_TRUE(gina_.Initialize());
  }

  InProcessGina gina_;
};

TEST_F(DeliveryTest, CredentialsDeliveredWhileTheDialogShowsAreTypedAndConfirmedAtOnce) {
  enum class Step { kShowing, kDelivered, kPicture, kConfirmed };
  Step step = Step::kShowing;
  std::vector<Typed> typed;
  std::optional<testsupport::ScopedSecretWatch> watch;
  std::size_t releasedCopies = 0;
  // Timers come after painting: the face is recognised once the dialog has
  // painted, and the typed dialog is pictured before its OK press goes on.
  gina_.Observe([&](HWND dialog, WORD number, UINT message) {
    if (number != kLogonTemplate) return;
    if (message == WM_INITDIALOG) {
      SetTimer(dialog, kTestTimer, 10, nullptr);
    } else if (message == WM_TIMER && step == Step::kShowing) {
      step = Step::kDelivered;
      KillTimer(dialog, kTestTimer);
      watch.emplace(std::initializer_list<std::wstring_view>{WinlogonMachine::kPassword});
      gina_.Interceptor().OnLogonCredentials(Alice(WinlogonMachine::kPassword));
    } else if (message == kCredentialsArrivedMessage) {
      typed.push_back(TypedOrCancelled(dialog));
      // From the delivery to the typing: every copy the module made is gone
      // without leaving the password in released memory.
      releasedCopies = watch->ReleasedCopies();
      watch.reset();
      MSG ok{};
      if (typed.back().okPending &&
          PeekMessageW(&ok, dialog, WM_COMMAND, WM_COMMAND, PM_REMOVE) != FALSE) {
        step = Step::kPicture;
        SetTimer(dialog, kTestTimer, 10, nullptr);
      }
    } else if (message == WM_TIMER && step == Step::kPicture) {
      step = Step::kConfirmed;
      KillTimer(dialog, kTestTimer);
      platform::ui::SaveScreenshot("credentialprovider_gina", "LogonDialogTypedOnDelivery", dialog);
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
  });
  HANDLE token = nullptr;
  EXPECT_EQ(gina_.LoggedOutSas(&token), WLX_SAS_ACTION_LOGON);
  EXPECT_EQ(typed, (std::vector<Typed>{{L"alice", L"XPBOX", WinlogonMachine::kPassword, true}}));
  EXPECT_EQ(releasedCopies, 0u);
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(TokenUser(token), kAliceSid);
  CloseHandle(token);
}

// msgina refuses the recognised account's stale password and shows its
// dialog again; another arrival there finds the delivery used up, types
// nothing and confirms nothing, so no empty password is tried.
TEST_F(DeliveryTest, APasswordIsTypedOnceAndThenForgotten) {
  std::vector<Typed> typed;
  int shown = 0;
  gina_.Observe([&](HWND dialog, WORD number, UINT message) {
    if (number != kLogonTemplate) return;
    if (message == WM_INITDIALOG) {
      ++shown;
      if (shown == 1) gina_.Interceptor().OnLogonCredentials(Alice(kStalePassword));
      if (shown == 2) PostMessageW(dialog, kCredentialsArrivedMessage, 0, 0);
    } else if (message == kCredentialsArrivedMessage) {
      typed.push_back(TypedOrCancelled(dialog));
    }
  });
  HANDLE token = nullptr;
  EXPECT_EQ(gina_.LoggedOutSas(&token), WLX_SAS_ACTION_NONE);
  EXPECT_EQ(token, nullptr);
  EXPECT_EQ(typed, (std::vector<Typed>{{L"alice", L"XPBOX", kStalePassword, true},
                                       {L"", L"", L"", false}}));
}

// A delivery that no dialog takes is not kept, where the password would
// only wait in memory: neither one made before msgina shows a dialog, nor
// one whose dialog ends before it is typed, nor one after the dialogs, is
// typed into a later dialog.
TEST_F(DeliveryTest, CredentialsThatNoDialogTakesAreDropped) {
  const Typed nothing{L"", L"", L"", false};
  gina_.Interceptor().OnLogonCredentials(Alice(WinlogonMachine::kPassword));
  EXPECT_FALSE(ArrivalQueued());
  std::vector<Typed> typed;
  int shown = 0;
  gina_.Observe([&](HWND dialog, WORD number, UINT message) {
    if (number != kLogonTemplate) return;
    if (message == WM_INITDIALOG && ++shown == 2) {
      // The user cancels before the delivery's arrival is handled.
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      gina_.Interceptor().OnLogonCredentials(Alice(WinlogonMachine::kPassword));
    } else if (message == WM_INITDIALOG) {
      // Only an arrival of its own makes the dialog type what is kept.
      PostMessageW(dialog, kCredentialsArrivedMessage, 0, 0);
    } else if (message == kCredentialsArrivedMessage) {
      typed.push_back(TypedOrCancelled(dialog));
    }
  });
  HANDLE token = nullptr;
  for (int sas = 1; sas <= 3; ++sas) {
    SCOPED_TRACE(sas);
    EXPECT_EQ(gina_.LoggedOutSas(&token), WLX_SAS_ACTION_NONE);
    EXPECT_EQ(token, nullptr);
  }
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(typed, (std::vector<Typed>{nothing, nothing}));

  gina_.Interceptor().OnLogonCredentials(Alice(WinlogonMachine::kPassword));
  EXPECT_FALSE(ArrivalQueued());
}

// A control that does not take its text: the user name and the password
// end the typing before OK (logged once; the dialog stays for the user) and
// the delivery is dropped all the same, so another arrival types nothing;
// the domain's answer is not needed.
TEST_F(DeliveryTest, AFailingControlIsLoggedAndNothingIsConfirmed) {
  const Typed nothing{L"", L"", L"", false};
  const struct {
    std::uint64_t failingCall;  // 1 user name, 2 domain, 3 password
    int action;
    std::vector<Typed> typed;
  } cases[] = {
      {1, WLX_SAS_ACTION_NONE, {nothing, nothing}},
      {2, WLX_SAS_ACTION_LOGON, {{L"alice", L"", WinlogonMachine::kPassword, true}}},
      {3, WLX_SAS_ACTION_NONE, {{L"alice", L"XPBOX", L"", false}, {L"alice", L"XPBOX", L"", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failingCall);
    const std::size_t loggedBefore = ginatest::CountOf(gina_.Log(), kAutoLogonRecord);
    std::vector<Typed> typed;
    int shown = 0;
    gina_.Observe([&](HWND dialog, WORD number, UINT message) {
      if (number != kLogonTemplate) return;
      if (message == WM_INITDIALOG && ++shown == 1) {
        platform::ArmFaultSeam(platform::FaultSeam::kSetDlgItemText,
                               {c.failingCall, platform::SeamScope::kThisThread,
                                ERROR_INVALID_WINDOW_HANDLE, nullptr});
        gina_.Interceptor().OnLogonCredentials(Alice(WinlogonMachine::kPassword));
      } else if (message == kCredentialsArrivedMessage) {
        platform::DisarmFaultSeam(platform::FaultSeam::kSetDlgItemText);
        if (typed.empty()) {
          typed.push_back(TypedInto(dialog));
          if (!typed.back().okPending) PostMessageW(dialog, kCredentialsArrivedMessage, 0, 0);
        } else {
          typed.push_back(TypedOrCancelled(dialog));
        }
      }
    });
    HANDLE token = nullptr;
    EXPECT_EQ(gina_.LoggedOutSas(&token), c.action);
    EXPECT_EQ(typed, c.typed);
    if (token != nullptr) CloseHandle(token);
    const std::string log = gina_.Log();
    EXPECT_EQ(ginatest::CountOf(log, kAutoLogonRecord) - loggedBefore,
              c.action == WLX_SAS_ACTION_LOGON ? 0u : 1u)
        << log;
  }
}

}  // namespace
