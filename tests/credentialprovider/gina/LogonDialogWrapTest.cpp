// msgina's logon dialog with the module's XP wrap window: the dialog's
// timer starts the UI and wrap threads at its first tick and settles the
// wrap window over the dialog at its second; the drop-down button sits
// beside the user-name field, an account chosen from its list lands in the
// field, the window follows the dialog, and a window made again lies over
// it at once. A failed logon makes msgina show the dialog again, which
// starts over, and a later Ctrl+Alt+Del starts the threads that the earlier
// one stopped.
#include <gtest/gtest.h>

#include <string>

#include "credentialprovider/control/ThreadWindows.h"
#include "credentialprovider/gina/MsginaDialogWatch.h"
#include "credentialprovider/gina/XPLogonScreenTest.h"
#include "platform/WinWlx.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace {

using namespace ginatest;

// Ends the wrap window's run; without a stop asked for, the wrap thread
// makes a new window.
constexpr UINT kCloseWrapMessage = 0x8409;

// The module's timer: two ticks, 300 and 600 ms after the dialog's start.
// The first holds the dialog until the wrap window exists (new threads make
// it hidden); the second, due while the first still held the dialog, brings
// it over the dialog, after which the timer is gone. `asked` is a platform
// time from before the dialog was asked for: the module starts its timer
// after it, so no tick can come less than the period after it, however
// late any thread runs, where the watch's own stamp of the dialog comes
// after the timer started by as much as the host delays it.
void ExpectTwoTicksThatSettleTheWrapWindow(const MsginaDialogWatch& watch, std::size_t n,
                                           bool newThreads, DWORD asked) {
  const MsginaDialogWatch::Shown shown = watch.Dialogs()[n];
  // A tick is recorded once the module has handled it, which may be a
  // moment after the wrap window it sent over the dialog got there.
  std::vector<MsginaDialogWatch::Tick> ticks;
  cptest::Eventually([&] {
    ticks = watch.TicksOf(shown.dialog);
    return ticks.size() >= 2;
  });
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_GE(ticks[0].at - asked, 300u);
  EXPECT_GE(ticks[1].at - asked, 600u);
  EXPECT_GE(ticks[0].at, shown.at);
  EXPECT_NE(ticks[0].wrap, nullptr);
  if (newThreads) {
    EXPECT_FALSE(ticks[0].wrapVisible);
  }
}

// The wrap window once it lies over the n-th dialog, asked for at `asked`,
// its timer's ticks checked; null, a failure, when it does not come.
HWND AwaitWrapSettledOver(const MsginaDialogWatch& watch, std::size_t n, bool newThreads,
                          DWORD asked) {
  const HWND dialog = watch.AwaitDialog(n);
  const HWND wrap = dialog != nullptr ? AwaitWrapOver(dialog) : nullptr;
  EXPECT_NE(wrap, nullptr) << "dialog " << n;
  if (wrap != nullptr) ExpectTwoTicksThatSettleTheWrapWindow(watch, n, newThreads, asked);
  return wrap;
}

using LogonDialogWrapTest = XPLogonScreenTest;

TEST_F(LogonDialogWrapTest, TheWrapWindowSettlesOverTheDialogAndFollowsIt) {
  const DWORD firstAsked = GetTickCount();
  const int action = watch_.RunWith([&] { return LoggedOutSas(); }, [&] {
    const HWND wrap = AwaitWrapSettledOver(watch_, 0, true, firstAsked);
    ASSERT_NE(wrap, nullptr);
    const HWND dialog = watch_.Dialogs()[0].dialog;
    // The first tick started the UI thread too: its tile comes up.
    EXPECT_NE(AwaitShownModuleWindow(kTileTemplate), nullptr);

    // The button: a square as high as the field, just right of it.
    const HWND field = GetDlgItem(dialog, kUserNameField);
    const HWND button = platform::ui::FindById(wrap, kDropDownButton);
    ASSERT_NE(button, nullptr);
    const RECT fieldAt = WindowRect(field);
    const RECT buttonAt = WindowRect(button);
    EXPECT_EQ(buttonAt.left, fieldAt.right + 1);
    EXPECT_EQ(buttonAt.top, fieldAt.top);
    EXPECT_EQ(buttonAt.bottom - buttonAt.top, fieldAt.bottom - fieldAt.top);
    EXPECT_EQ(buttonAt.right - buttonAt.left, fieldAt.bottom - fieldAt.top);

    // The list opens under the field; a click on an entry closes it and
    // puts the account's user name into the field.
    const HWND list = platform::ui::FindById(wrap, kAccountList);
    ASSERT_NE(list, nullptr);
    platform::ui::Click(button, POINT{3, 3});
    ASSERT_TRUE(cptest::Eventually([&] { return IsWindowVisible(list) != FALSE; }));
    EXPECT_EQ(WindowRect(list).top, fieldAt.bottom + 1);
    platform::ui::SaveScreenshot("credentialprovider", "xp_logon_dialog_wrap_list");
    platform::ui::Click(list, POINT{5, 3});
    EXPECT_TRUE(cptest::Eventually([&] { return platform::ui::TextOf(field) == L"alice"; }));
    EXPECT_TRUE(cptest::Eventually([&] { return !IsWindowVisible(list); }));

    const RECT before = WindowRect(dialog);
    PostMessageW(dialog, kMoveDialog, 0, 0);
    EXPECT_TRUE(cptest::Eventually([&] {
      const RECT now = WindowRect(dialog);
      return now.left == before.left + 40 && now.top == before.top + 30 &&
             SameRect(WindowRect(wrap), now);
    }));
    EXPECT_EQ(WindowRect(button).left, WindowRect(field).right + 1);
    EXPECT_EQ(watch_.TicksOf(dialog).size(), 2u);

    // A wrap window whose run ends without a stop is made again, and the
    // new one lies over the settled dialog at once, the dialog not moving.
    PostMessageW(wrap, kCloseWrapMessage, 0, 0);
    HWND again = nullptr;
    ASSERT_TRUE(cptest::Eventually([&] {
      again = ModuleWindow(kWrapTemplate);
      return again != nullptr && again != wrap;
    }));
    EXPECT_EQ(AwaitWrapOver(dialog), again);

    // No password: msgina refuses and shows its dialog again, whose timer
    // settles the wrap window over the new dialog.
    const DWORD againAsked = GetTickCount();
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_NE(AwaitWrapSettledOver(watch_, 1, false, againAsked), nullptr);
  });
  EXPECT_EQ(action, WLX_SAS_ACTION_NONE);
  // The sequence's end stopped both threads, and their windows went.
  EXPECT_EQ(ModuleWindow(kWrapTemplate), nullptr);
  EXPECT_TRUE(cptest::OtherThreadsWindows().empty());

  // The next Ctrl+Alt+Del starts them again.
  const DWORD nextAsked = GetTickCount();
  const int next = watch_.RunWith([&] { return LoggedOutSas(); }, [&] {
    EXPECT_NE(AwaitWrapSettledOver(watch_, 2, true, nextAsked), nullptr);
  });
  EXPECT_EQ(next, WLX_SAS_ACTION_NONE);
  EXPECT_EQ(ModuleWindow(kWrapTemplate), nullptr);
}

}  // namespace
