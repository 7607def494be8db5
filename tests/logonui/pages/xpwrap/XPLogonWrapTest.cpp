// The XP logon wrap window over a stand-in of msgina's logon dialog, on the
// virtual clock: when it shows, where its button and list go and what of it
// the window region lets show, how a chosen account reaches the dialog, and
// that only the close-wrap message ends it. The open list is written as PNG.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "logonui/dialogs/PageTest.h"
#include "logonui/support/StandInLogonDialog.h"
#include "logonui/support/WrapAccounts.h"
#include "logonui/support/ModalScript.h"
#include "logonui/support/PageResources.h"
#include "pages/xpwrap/CLogonUIMFC_XPLogonWrap.h"
#include "pages/xpwrap/XPWrapMessages.h"
#include "platform/GdiRegions.h"
#include "platform/WinUserLayered.h"
#include "support/AccountDatabaseFile.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

using platform::ui::PumpFor;
using std::chrono::milliseconds;

constexpr RECT kDialogPlace{200, 150, 600, 350};  // 400 x 200
constexpr RECT kField{100, 50, 300, 70};
constexpr int kUserNameField = 1502;

RECT ClientRectOf(HWND control, HWND wrap) {
  RECT placed{};
  GetWindowRect(control, &placed);
  MapWindowPoints(nullptr, wrap, reinterpret_cast<POINT*>(&placed), 2);
  return placed;
}

void ExpectRect(const RECT& actual, const RECT& expected) {
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.right, expected.right);
  EXPECT_EQ(actual.bottom, expected.bottom);
}

// Whether the window's region is exactly the union of the rectangles.
bool RegionIs(HWND window, std::initializer_list<RECT> parts) {
  const HRGN actual = CreateRectRgn(0, 0, 0, 0);
  const HRGN expected = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& part : parts) {
    const HRGN piece = CreateRectRgnIndirect(&part);
    CombineRgn(expected, expected, piece, RGN_OR);
    DeleteObject(piece);
  }
  const bool has = GetWindowRgn(window, actual) != ERROR;
  const bool same = has && CombineRgn(actual, actual, expected, RGN_XOR) == NULLREGION;
  DeleteObject(actual);
  DeleteObject(expected);
  return same;
}

bool ListOpen(HWND wrap) {
  return IsDlgButtonChecked(wrap, zandrel::kDropDownButton) == BST_CHECKED &&
         IsWindowVisible(GetDlgItem(wrap, zandrel::kAccountList));
}

class XPLogonWrapTest : public PageTest {
 protected:
  XPLogonWrapTest() { testsupport::SeedAccounts(root_.Path(), kWrapAccounts); }

  // Runs the wrap window made by the catalogue factory over the stand-in;
  // the scenario ends it with the close-wrap message.
  void RunWrap(const std::function<void(HWND)>& scenario) {
    RecordingPageFactory& factory =
        static_cast<RecordingPageFactory&>(*controller.GetLogonUIProvider());
    zandrel::CLogonUIMFC_XPLogonWrap* wrap = factory.CreateXPLogonWrap(&controller);
    const ModalScript script({[&] {
      const HWND window = controller.GetXPWrapRecord().wrapWindow;
      ASSERT_NE(window, nullptr) << "the window put itself into the record";
      scenario(window);
      PostMessageW(window, zandrel::kXPWrapCloseMessage, 0, 0);
    }});
    EXPECT_EQ(wrap->DoModal(), 0);
    factory.DestroyXPLogonWrap(wrap);
  }

  // The dialog settled: the wrap window covers it and shows.
  static void Open(StandInLogonDialog& dialog, HWND wrap) {
    dialog.Settle(wrap);
    PumpFor(milliseconds(50));
    ClickControl(wrap, zandrel::kDropDownButton);
    PumpFor(milliseconds(50));
  }

  const PageResources english_{Language::kEnglish};
  WrapController controller;
};

TEST_F(XPLogonWrapTest, TheWindowFollowsTheDialogOnlyOnceItHasSettled) {
  StandInLogonDialog dialog(controller, kDialogPlace, kField);
  const HWND standIn = dialog.Handle();
  controller.UpdateXPWrapRecord([standIn](zandrel::XPWrapRecord& record) {
    record.msginaDialog = standIn;
  });
  RunWrap([&](HWND wrap) {
    // The window named itself in the record and left the rest as it was.
    EXPECT_EQ(controller.GetXPWrapRecord().msginaDialog, standIn);
    EXPECT_FALSE(IsWindowVisible(wrap));
    COLORREF key = 0;
    DWORD flags = 0;
    GetLayeredWindowAttributes(wrap, &key, nullptr, &flags);
    EXPECT_EQ(key, RGB(0, 0, 1));
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));

    controller.SetUILoopState(1);
    dialog.Settle(wrap);
    PumpFor(milliseconds(50));
    EXPECT_FALSE(IsWindowVisible(wrap));
    RECT placed{};
    GetWindowRect(wrap, &placed);
    ExpectRect(placed, {0, 0, 1, 1});

    controller.SetUILoopState(zandrel::kXPLogonDialogSettled);
    dialog.Settle(wrap);
    PumpFor(milliseconds(50));
    EXPECT_TRUE(IsWindowVisible(wrap));
    GetWindowRect(wrap, &placed);
    ExpectRect(placed, kDialogPlace);
    EXPECT_NE(GetWindowLongPtrW(wrap, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    PostMessageW(wrap, zandrel::kXPWrapHideMessage, 0, 0);
    PumpFor(milliseconds(50));
    EXPECT_FALSE(IsWindowVisible(wrap));
  });
}

// A window made again while msgina's dialog has settled hears nothing new
// from the dialog: it lays itself over the dialog's place from the record
// and shows at once, as the first window did when the dialog settled.
TEST_F(XPLogonWrapTest, AWindowMadeAgainOverASettledDialogShowsOverItAtOnce) {
  controller.SetUILoopState(zandrel::kXPLogonDialogSettled);
  StandInLogonDialog dialog(controller, kDialogPlace, kField);
  RECT field{};
  GetWindowRect(GetDlgItem(dialog.Handle(), kUserNameField), &field);
  // What the interception wrote for the window before.
  controller.UpdateXPWrapRecord([&](zandrel::XPWrapRecord& record) {
    record.msginaDialog = dialog.Handle();
    record.msginaDialogRect = kDialogPlace;
    record.userNameRect = field;
  });
  RunWrap([&](HWND wrap) {
    PumpFor(milliseconds(50));
    EXPECT_TRUE(IsWindowVisible(wrap));
    RECT placed{};
    GetWindowRect(wrap, &placed);
    ExpectRect(placed, kDialogPlace);
    EXPECT_TRUE(RegionIs(wrap, {{301, 50, 321, 70}}));
  });
}

// The list fills the dialog below the field, one pixel clear of it and of
// the dialog's bottom edge; a field too near that edge leaves it empty.
TEST_F(XPLogonWrapTest, TheButtonSitsRightOfTheFieldAndTheListBelowIt) {
  const struct {
    const char* name;
    RECT field;
    RECT button;
    RECT list;
    RECT listArea;
  } cases[] = {
      {"field at the top", kField, {301, 50, 321, 70}, {100, 71, 300, 199}, {99, 70, 301, 200}},
      {"field at the bottom edge",
       {100, 180, 300, 199},
       {301, 180, 320, 199},
       {100, 200, 300, 200},
       {99, 199, 301, 200}},
  };
  controller.SetUILoopState(zandrel::kXPLogonDialogSettled);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StandInLogonDialog dialog(controller, kDialogPlace, c.field);
    RunWrap([&](HWND wrap) {
      dialog.Settle(wrap);
      PumpFor(milliseconds(50));
      EXPECT_TRUE(RegionIs(wrap, {c.button}));
      EXPECT_FALSE(ListOpen(wrap));

      Open(dialog, wrap);
      ASSERT_TRUE(ListOpen(wrap));
      ExpectRect(ClientRectOf(GetDlgItem(wrap, zandrel::kDropDownButton), wrap), c.button);
      ExpectRect(ClientRectOf(GetDlgItem(wrap, zandrel::kAccountList), wrap), c.list);
      EXPECT_TRUE(RegionIs(wrap, {c.button, c.listArea}));
      if (c.field.top == kField.top) {
        platform::ui::SaveScreenshot("logonui", "xpwrap_open_list");
      }

      ClickControl(wrap, zandrel::kDropDownButton);
      PumpFor(milliseconds(50));
      EXPECT_FALSE(ListOpen(wrap));
      EXPECT_TRUE(RegionIs(wrap, {c.button}));
    });
  }
}

TEST_F(XPLogonWrapTest, TheListShowsTheInteractiveAccounts) {
  controller.SetUILoopState(zandrel::kXPLogonDialogSettled);
  StandInLogonDialog dialog(controller, kDialogPlace, kField);
  RunWrap([&](HWND wrap) {
    const HWND list = GetDlgItem(wrap, zandrel::kAccountList);
    std::vector<std::wstring> items;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      wchar_t text[64] = {};
      SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      items.emplace_back(text);
    }
    EXPECT_EQ(items, (std::vector<std::wstring>{L"Ann Lee (ann)", L"bob", L"iusr_kim",
                                                L"Pat Roe (pat)"}));
  });
}

// The keyboard walks the list, which closes a second after the last
// change; a click closes it at once. Either way the dialog shows the name.
TEST_F(XPLogonWrapTest, AChosenAccountReachesTheDialogAndTheListCloses) {
  controller.SetUILoopState(zandrel::kXPLogonDialogSettled);
  StandInLogonDialog dialog(controller, kDialogPlace, kField);
  RunWrap([&](HWND wrap) {
    const HWND list = GetDlgItem(wrap, zandrel::kAccountList);
    Open(dialog, wrap);
    SetFocus(list);
    platform::ui::Press(VK_DOWN);
    PumpFor(milliseconds(900));
    EXPECT_TRUE(ListOpen(wrap));
    platform::ui::Press(VK_DOWN);
    PumpFor(milliseconds(900));
    EXPECT_TRUE(ListOpen(wrap)) << "a second after the last change, not the first";
    EXPECT_EQ(controller.GetXPUserName(), L"bob");
    EXPECT_EQ(dialog.FieldText(), L"bob");
    PumpFor(milliseconds(200));
    EXPECT_FALSE(ListOpen(wrap));

    Open(dialog, wrap);
    const int messages = dialog.NameMessages();
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item));
    platform::ui::Click(list, {item.left + 5, (item.top + item.bottom) / 2});
    PumpFor(milliseconds(20));
    EXPECT_FALSE(ListOpen(wrap));
    EXPECT_EQ(controller.GetXPUserName(), L"pat");
    EXPECT_EQ(dialog.FieldText(), L"pat");
    EXPECT_EQ(dialog.NameMessages(), messages + 1);
  });
}

TEST_F(XPLogonWrapTest, ActivatingTheDialogClosesAnOpenList) {
  controller.SetUILoopState(zandrel::kXPLogonDialogSettled);
  StandInLogonDialog dialog(controller, kDialogPlace, kField);
  RunWrap([&](HWND wrap) {
    Open(dialog, wrap);
    ASSERT_TRUE(ListOpen(wrap));
    PostMessageW(wrap, zandrel::kXPWrapDialogActivatedMessage, 0, 0);
    PumpFor(milliseconds(20));
    EXPECT_FALSE(ListOpen(wrap));
  });
}

// Enter, Escape and WM_CLOSE, with or without a stop asked for, leave the
// window up; the close-wrap message that RunWrap posts ends it with 0.
TEST_F(XPLogonWrapTest, OnlyTheCloseWrapMessageEndsTheWindow) {
  controller.SetUILoopState(zandrel::kXPLogonDialogSettled);
  StandInLogonDialog dialog(controller, kDialogPlace, kField);
  RunWrap([&](HWND wrap) {
    dialog.Settle(wrap);
    PumpFor(milliseconds(50));
    SetFocus(wrap);
    platform::ui::Press(VK_RETURN);
    platform::ui::Press(VK_ESCAPE);
    SendMessageW(wrap, WM_CLOSE, 0, 0);
    controller.RequestWrapStop();
    SendMessageW(wrap, WM_CLOSE, 0, 0);
    PumpFor(milliseconds(50));
    EXPECT_TRUE(IsWindow(wrap));
    EXPECT_TRUE(IsWindowVisible(wrap));
  });
  const std::vector<std::string> expected{"create XPLogonWrap", "destroy XPLogonWrap"};
  EXPECT_EQ(static_cast<RecordingPageFactory&>(*controller.GetLogonUIProvider()).Events(),
            expected);
}

}  // namespace
}  // namespace logonuitest
