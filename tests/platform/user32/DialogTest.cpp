/*
 * Exercises dialogs from template to result: layout in pixels, lookup by module and number,
 * keyboard handling, nested modal loops, refusals and message boxes. The fixture registers one
 * page template under two module handles, and the tests open it with small dialog procedures. Each
 * test passes a struct of its own through lParam; a procedure that needs it after WM_INITDIALOG
 * keeps the pointer in DWLP_USER. Modal dialogs have to end themselves, at once or from a timer,
 * because DialogBoxParamW returns to the test only after EndDialog.
 */
#include <array>
#include <stdexcept>

#include "platform/user32/UserTest.h"
#include "platform/FaultSeams.h"
#include "platform/GdiDrawing.h"
#include "platform/WinError.h"
#include "platform/WinResources.h"
#include "ui/UiDriver.h"

namespace {

using platform::DialogControl;
using platform::DialogTemplate;
using platform::ModuleResources;
using platform::ResourceEntry;

// Without a caption or border the window is as large as its client area. WS_VISIBLE is absent, so
// tests that create the page modeless show it themselves before they click or move the focus.
constexpr DWORD kPageStyle = WS_POPUP | WS_CLIPCHILDREN | DS_SYSMODAL | DS_SETFONT | DS_FIXEDSYS;
// Positions and sizes are in dialog units, and the order of the entries is the order in which Tab
// visits the stops.
constexpr std::array<DialogControl, 3> kPageControls{{
    {L"Button", IDOK, 178, 172, 61, 26, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"Ok"},
    {L"Button", IDCANCEL, 116, 172, 61, 26, WS_VISIBLE | WS_TABSTOP, 0, L"Cancel"},
    {L"Button", 1064, 6, 150, 342, 18, WS_VISIBLE | BS_AUTOCHECKBOX, 0, L"Do not show this window"},
}};
constexpr DialogTemplate kPage{kPageStyle,   0, 0, 0, 355, 200, L"", L"MS Shell Dlg", 8,
                               kPageControls};
// Each number is registered in one module only, 1500 here and 7 in the other, so a lookup in the
// wrong module fails instead of finding the same page.
constexpr std::array<ResourceEntry, 1> kProgramResources{
    {{kResourceTypeDialog, 1500, &kPage, sizeof(DialogTemplate)}}};
constexpr std::array<ResourceEntry, 1> kOtherResources{
    {{kResourceTypeDialog, 7, &kPage, sizeof(DialogTemplate)}}};
const HMODULE kOtherModule = reinterpret_cast<HMODULE>(0x7100'0000);

class DialogTest : public UserTest {
 protected:
  // The null handle stands for the program itself. Registrations are not tied to the fixture's
  // lifetime, so the destructor takes both back.
  DialogTest() {
    EXPECT_TRUE(platform::RegisterModuleResources(nullptr, ModuleResources{{}, kProgramResources}));
    EXPECT_TRUE(
        platform::RegisterModuleResources(kOtherModule, ModuleResources{{}, kOtherResources}));
  }
  ~DialogTest() override {
    platform::UnregisterModuleResources(nullptr);
    platform::UnregisterModuleResources(kOtherModule);
  }
};

// What the dialog procedures of these tests saw and do, through lParam.
struct Script {
  RECT placed{};
  UINT key = 0;         // pressed once the dialog shows
  INT_PTR endWith = 0;  // ended with at WM_INITDIALOG when not 0
};

// Until WM_INITDIALOG stores the pointer, DWLP_USER is null; earlier messages take the default
// branch and never touch the script. The timer delays the key press until the dialog's message
// loop runs.
INT_PTR CALLBACK ScriptedDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* script = reinterpret_cast<Script*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      script = reinterpret_cast<Script*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      GetWindowRect(dialog, &script->placed);
      // Ending here makes the modal call return endWith without waiting for input.
      if (script->endWith != 0) EndDialog(dialog, script->endWith);
      SetTimer(dialog, 1, 10, nullptr);
      return TRUE;
    case WM_TIMER:
      // The timer would repeat every 10 ms; killing it leaves a single key press.
      KillTimer(dialog, 1);
      platform::PressKey(script->key);
      return TRUE;
    case WM_COMMAND:
      // The low word of wParam is the control's identifier, so the dialog's result names the
      // button, whether it was clicked or chosen by Enter or Escape.
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

TEST_F(DialogTest, ATemplateIsSizedInDialogUnitsAndCentred) {
  Script script{.endWith = 8};
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(1500), nullptr, ScriptedDialog,
                            reinterpret_cast<LPARAM>(&script)),
            8);
  // With base units of 6 x 13 pixels, 355 units are 355 * 6 / 4 = 532.5, rounded to 533, and 200
  // units are 200 * 13 / 8 = 325. Centred on 1024 x 768 that leaves 491 / 2 = 245.5 and 443 / 2 =
  // 221.5, both rounded up.
  EXPECT_EQ(script.placed.left, 246);
  EXPECT_EQ(script.placed.top, 222);
  EXPECT_EQ(script.placed.right - script.placed.left, 533);
  EXPECT_EQ(script.placed.bottom - script.placed.top, 325);
}

TEST_F(DialogTest, ACaptionStripComesAboveTheTemplatesClientArea) {
  static constexpr DialogTemplate kCaptioned{
      WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 355, 200, L"Name", L"MS Shell Dlg", 8, {}};
  const HWND dialog = CreateDialogIndirectParamW(nullptr, &kCaptioned, nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  RECT client{};
  GetClientRect(dialog, &client);
  // The template's size is that of the client area, the same 533 x 325 as without a caption; the
  // strip is added to the window's height.
  EXPECT_EQ(client.right, 533);
  EXPECT_EQ(client.bottom, 325);
  RECT window{};
  GetWindowRect(dialog, &window);
  EXPECT_EQ(window.bottom - window.top, 325 + GetSystemMetrics(SM_CYCAPTION));

  // The strip is drawn in the caption colour of an active window.
  SetActiveWindow(dialog);
  InvalidateRect(dialog, nullptr, TRUE);
  UpdateWindow(dialog);
  // The point is in client coordinates, where the strip has negative y: it begins at minus the
  // caption height, so this is two rows below its top edge.
  EXPECT_EQ(platform::ui::PixelOf(dialog, POINT{300, 2 - GetSystemMetrics(SM_CYCAPTION)}),
            GetSysColor(COLOR_ACTIVECAPTION));
  DestroyWindow(dialog);
}

TEST_F(DialogTest, EnterAndEscapeGiveOkAndCancel) {
  for (const auto& [key, result] : {std::pair{VK_RETURN, IDOK}, std::pair{VK_ESCAPE, IDCANCEL}}) {
    // endWith stays 0, so the dialog remains open until the key arrives and its WM_COMMAND ends
    // it.
    Script script{.key = key};
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(1500), nullptr, ScriptedDialog,
                              reinterpret_cast<LPARAM>(&script)),
              result);
  }
}

TEST_F(DialogTest, TemplatesAreFoundByNumberInTheirOwnModule) {
  Script script{.endWith = 4};
  EXPECT_EQ(DialogBoxParamW(kOtherModule, MAKEINTRESOURCEW(7), nullptr, ScriptedDialog,
                            reinterpret_cast<LPARAM>(&script)),
            4);

  struct Case {
    HINSTANCE module;
    LPCWSTR name;
    DWORD error;
  };
  // The text "1500" is a name and not the number 1500; number 7 belongs to the other module; the
  // last handle has no resources at all, so the lookup already fails at the type.
  for (const Case& c : {Case{nullptr, L"1500", ERROR_RESOURCE_NAME_NOT_FOUND},
                        Case{nullptr, MAKEINTRESOURCEW(7), ERROR_RESOURCE_NAME_NOT_FOUND},
                        Case{reinterpret_cast<HINSTANCE>(0x7200'0000), MAKEINTRESOURCEW(7),
                             ERROR_RESOURCE_TYPE_NOT_FOUND}}) {
    // Clearing the error keeps the code of the preceding case from satisfying the check.
    SetLastError(0);
    EXPECT_EQ(DialogBoxParamW(c.module, c.name, nullptr, ScriptedDialog,
                              reinterpret_cast<LPARAM>(&script)),
              -1);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// A template may declare a dialog far larger than any screen (8651 x 4096
// dialog units here, some 13000 x 6700 pixels): it keeps its size, and
// what it keeps to be shown is no larger than the screen.
TEST_F(DialogTest, AHugeTemplateMakesADialogThatKeepsAtMostAScreenful) {
  // The second control runs from -30000 to 2000 units, which is 3000 x 3250 pixels past the origin
  // in this font, so it covers the whole screen while most of it lies outside the dialog.
  static constexpr std::array<DialogControl, 2> kFarControls{{
      {L"Button", 1, 8000, 4000, 600, 90, WS_VISIBLE, 0, L"Far"},
      {L"Static", 2, -30000, -30000, 32000, 32000, WS_VISIBLE, 0, L"Everywhere"},
  }};
  static constexpr DialogTemplate kHuge{WS_POPUP | WS_VISIBLE, 0, 0, 0, 8651, 4096, L"", L"", 0, {}};
  static constexpr DialogTemplate kHugeWithControls{
      WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 8651, 4096, L"Huge", L"MS Shell Dlg", 8,
      kFarControls};
  for (const DialogTemplate* layout : {&kHuge, &kHugeWithControls}) {
    const HWND dialog = CreateDialogIndirectParamW(nullptr, layout, nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    UpdateWindow(dialog);
    RECT declared{};
    GetWindowRect(dialog, &declared);
    EXPECT_GT(declared.right - declared.left, 10000);
    EXPECT_GT(declared.bottom - declared.top, 6000);
    BITMAP kept{};
    // A bitmap of the declared size would hold some 86 million pixels, against 1024 x 768 = 786432
    // for a screenful.
    ASSERT_EQ(GetObjectW(platform::WindowBitmap(dialog), sizeof(kept), &kept), static_cast<int>(sizeof(kept)));
    EXPECT_LE(kept.bmWidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(kept.bmHeight, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(DestroyWindow(dialog));
  }
}

TEST_F(DialogTest, MalformedTemplatesAreRefused) {
  static constexpr std::array<DialogControl, 1> kNoClass{{{L"", 1, 0, 0, 10, 10, 0, 0, L""}}};
  static constexpr std::array<DialogControl, 1> kUnknownClass{
      {{L"NoSuchClass", 1, 0, 0, 10, 10, 0, 0, L""}}};
  struct Case {
    DialogTemplate layout;
    DWORD error;
  };
  // A negative width, a font style without a face name and a control without a class are faults of
  // the template itself; a well-formed name that no class bears gets the class error instead.
  const Case cases[] = {
      {DialogTemplate{WS_POPUP, 0, 0, 0, -5, 20, L"", L"", 0, {}}, ERROR_INVALID_PARAMETER},
      {DialogTemplate{WS_POPUP | DS_SETFONT, 0, 0, 0, 50, 20, L"", L"", 8, {}},
       ERROR_INVALID_PARAMETER},
      {DialogTemplate{WS_POPUP, 0, 0, 0, 50, 20, L"", L"", 0, kNoClass}, ERROR_INVALID_PARAMETER},
      {DialogTemplate{WS_POPUP, 0, 0, 0, 50, 20, L"", L"", 0, kUnknownClass},
       ERROR_CANNOT_FIND_WND_CLASS},
  };
  Script script;
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &c.layout, nullptr, ScriptedDialog,
                                      reinterpret_cast<LPARAM>(&script)),
              -1);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// Opens a second dialog from a handler of the first; each EndDialog returns
// to its own caller.
struct Nesting {
  // Shared by both procedures: the outer one fills in its handle before the inner dialog opens,
  // and the inner one reads it.
  HWND outer = nullptr;
  INT_PTR innerResult = 0;
  BOOL outerEnabledDuringInner = TRUE;
};

INT_PTR CALLBACK InnerDialog(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* nesting = reinterpret_cast<Nesting*>(lParam);
    // Sampled during initialisation, so the owner must be disabled before the inner dialog's
    // WM_INITDIALOG, not merely by the time its loop runs.
    nesting->outerEnabledDuringInner = IsWindowEnabled(nesting->outer);
    SetTimer(dialog, 1, 100, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER) {
    KillTimer(dialog, 1);
    EndDialog(dialog, 5);
    return TRUE;
  }
  return FALSE;
}

// The inner modal call runs its own message loop inside this WM_TIMER handler, so the handler
// resumes only once the inner dialog has ended.
INT_PTR CALLBACK OuterDialog(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  auto* nesting = reinterpret_cast<Nesting*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    reinterpret_cast<Nesting*>(lParam)->outer = dialog;
    SetTimer(dialog, 1, 50, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER) {
    // Must come before the inner call: its loop lasts 100 ms and would deliver this 50 ms timer
    // again, opening another inner dialog.
    KillTimer(dialog, 1);
    nesting->innerResult = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(1500), dialog, InnerDialog,
                                           reinterpret_cast<LPARAM>(nesting));
    // The owner is enabled again by the time the inner call returns.
    EXPECT_TRUE(IsWindowEnabled(dialog));
    EndDialog(dialog, 6);
    return TRUE;
  }
  return FALSE;
}

TEST_F(DialogTest, AModalDialogOpenedFromAnotherRunsNested) {
  Nesting nesting;
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(1500), nullptr, OuterDialog,
                            reinterpret_cast<LPARAM>(&nesting)),
            6);
  // Results 5 and 6 differ, so an EndDialog that reached the wrong loop would show.
  EXPECT_EQ(nesting.innerResult, 5);
  EXPECT_FALSE(nesting.outerEnabledDuringInner);
}

INT_PTR CALLBACK ThrowingDialog(HWND, UINT message, WPARAM, LPARAM) {
  // The exception has to travel out through DialogBoxParamW, which must undo the disabled owner
  // and the half-made dialog on the way.
  if (message == WM_INITDIALOG) throw std::runtime_error("page failed");
  return FALSE;
}

TEST_F(DialogTest, AnExceptionInInitDialogLeavesTheOwnerEnabledAndTheDialogGone) {
  const HWND owner = CreateWindowExW(0, ClassWith(DefWindowProcW), L"owner", WS_POPUP | WS_VISIBLE,
                                     0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  // Counted after the owner is made, so an equal count later means that just the dialog has gone.
  const std::size_t windows = platform::LiveWindowCount();
  EXPECT_THROW(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(1500), owner, ThrowingDialog, 0),
               std::runtime_error);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(platform::LiveWindowCount(), windows);
  DestroyWindow(owner);
}

// Ends its dialog with 8 at the first poll that finds the flag set, as the
// pages' stop poll does.
struct StopPoll {
  bool stop = false;
  std::chrono::nanoseconds stoppedAt{};
};

// Polls fall at 1, 2 and 3 s and the flag is set at 2.5 s, so the dialog ends at 3 s, half a
// second after the flag. The tick that sets the flag does not end the dialog; that is left to a
// later poll.
INT_PTR CALLBACK PollingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* poll = reinterpret_cast<StopPoll*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    SetTimer(dialog, 33805, 1000, nullptr);
    SetTimer(dialog, 2, 2500, nullptr);  // the flag is set from outside at 2.5 s
    return TRUE;
  }
  if (message == WM_TIMER && wParam == 2) {
    KillTimer(dialog, 2);
    poll->stop = true;
    poll->stoppedAt = platform::ReadClock().monotonic;
  } else if (message == WM_TIMER && poll->stop) {
    EndDialog(dialog, 8);
  }
  return message == WM_TIMER;
}

TEST_F(DialogTest, ASecondPollEndsAModalDialogWithinASecondOfItsFlag) {
  StopPoll poll;
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(1500), nullptr, PollingDialog,
                            reinterpret_cast<LPARAM>(&poll)),
            8);
  // Read straight after the modal call returns, on the same monotonic clock that stamped
  // stoppedAt.
  const auto ended = platform::ReadClock().monotonic;
  EXPECT_TRUE(poll.stop);
  EXPECT_LE(ended - poll.stoppedAt, std::chrono::seconds(1));
}

TEST_F(DialogTest, ModelessDialogsTakeTextChecksAndClicks) {
  Script script;
  const HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(1500), nullptr, ScriptedDialog,
                                         reinterpret_cast<LPARAM>(&script));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(platform::ui::FindByTemplate(&kPage), dialog);
  EXPECT_EQ(platform::ui::TextOf(GetDlgItem(dialog, 1064)), L"Do not show this window");
  EXPECT_TRUE(SetDlgItemTextW(dialog, IDOK, L"Next"));
  EXPECT_EQ(platform::ui::TextOf(platform::ui::FindById(dialog, IDOK)), L"Next");

  EXPECT_EQ(IsDlgButtonChecked(dialog, 1064), BST_UNCHECKED);
  ShowWindow(dialog, SW_SHOW);
  // An automatic check box changes its own state when clicked, so the dialog procedure needs no
  // code for it; the messages still have to be pumped before the state is read.
  platform::ui::Click(GetDlgItem(dialog, 1064), POINT{3, 3});
  EXPECT_TRUE(
      platform::ui::PumpUntil([&] { return IsDlgButtonChecked(dialog, 1064) == BST_CHECKED; }));

  SetLastError(0);
  EXPECT_EQ(GetDlgItem(dialog, 4242), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
  EXPECT_TRUE(DestroyWindow(dialog));
}

TEST_F(DialogTest, TabMovesTheFocusAlongTheTabStopsAndRoundAgain) {
  Script script;
  const HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(1500), nullptr, ScriptedDialog,
                                         reinterpret_cast<LPARAM>(&script));
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  const HWND ok = GetDlgItem(dialog, IDOK);
  const HWND cancel = GetDlgItem(dialog, IDCANCEL);
  // Hands a made-up key message straight to IsDialogMessageW, bypassing the queue, and returns
  // where the focus went.
  const auto tab = [&] {
    MSG key{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(IsDialogMessageW(dialog, &key));
    return GetFocus();
  };
  SetFocus(ok);
  // The check box has no WS_TABSTOP, so Tab passes it by.
  EXPECT_EQ(tab(), cancel);
  EXPECT_EQ(tab(), ok);
  // A disabled control is no stop, so OK is the only one left and Tab comes back to it.
  EnableWindow(cancel, FALSE);
  EXPECT_EQ(tab(), ok);
  // From a focus outside the controls, Tab starts at the first stop.
  SetFocus(dialog);
  EXPECT_EQ(tab(), ok);
  EXPECT_TRUE(DestroyWindow(dialog));
}

TEST_F(DialogTest, SetDlgItemTextCanBeMadeToFailOnce) {
  Script script;
  const HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(1500), nullptr, ScriptedDialog,
                                         reinterpret_cast<LPARAM>(&script));
  ASSERT_NE(dialog, nullptr);
  // hit = 1 picks the first call after arming; that call fails with the given error and the next
  // one works again.
  platform::ArmFaultSeam(platform::FaultSeam::kSetDlgItemText,
                         {.hit = 1, .error = ERROR_NOT_ENOUGH_MEMORY});
  EXPECT_FALSE(SetDlgItemTextW(dialog, IDOK, L"Next"));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  // The failed call must leave the old text in place.
  EXPECT_EQ(platform::ui::TextOf(GetDlgItem(dialog, IDOK)), L"Ok");
  EXPECT_TRUE(SetDlgItemTextW(dialog, IDOK, L"Next"));
  EXPECT_TRUE(DestroyWindow(dialog));
}

TEST_F(DialogTest, MessageBoxesAreRecordedAndAnsweredFromTheScript) {
  // One answer is queued and the first box uses it up. The later boxes fall back to a default that
  // fits their buttons: IDOK for MB_OK and IDYES for MB_YESNO.
  platform::ScriptMessageBoxAnswer(IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, L"Delete face?", L"Glimra", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, L"Done", L"Glimra", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxW(nullptr, L"Again?", L"Glimra", MB_YESNO), IDYES);
  // Boxes are recorded in the order shown, whether their answer was scripted or the default.
  const auto shown = platform::TakeMessageBoxes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, L"Delete face?");
  EXPECT_EQ(shown[0].caption, L"Glimra");
  EXPECT_EQ(shown[1].type, MB_OK);
}

}  // namespace
