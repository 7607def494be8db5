/*
 * Tests drop-down list combo boxes together with the parent that serves them. ParentWindow records
 * what the control measures, draws and notifies, and calls handlers through which a test answers
 * as a page would. The first test works the control with the mouse, the second mostly with key
 * messages, and the others with plain messages. Because mouse input takes effect through the
 * message queue, a test pumps until CB_GETDROPPEDSTATE shows the list open or closed before it
 * checks anything that follows from it.
 */
#include <string>

#include "platform/user32/controls/ParentWindow.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace {

using controlstest::Notification;
using controlstest::ParentWindow;

// The camera list of the capture pages: drop-down list, owner-drawn fixed,
// with strings.
constexpr DWORD kCameraList = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
constexpr int kComboId = 1043;

class ComboBoxTest : public UserTest {
 protected:
  static LRESULT Send(HWND combo, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(combo, message, wParam, lParam);
  }
  static void Add(HWND combo, const wchar_t* text) {
    Send(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  // The condition is never met, so this handles messages for the full 20 ms and then gives up.
  static void Pump() {
    platform::ui::PumpUntil([] { return false; }, std::chrono::milliseconds(20));
  }
  // The middle of the dropped list's item, in the combo box's coordinates.
  static POINT ItemPoint(HWND combo, int index) {
    // The list hangs directly below the field, and the 1 is its frame. With a field 24 high and
    // items of 16, item 1 has its middle at 24 + 1 + 16 + 8 = 49.
    RECT field{};
    GetClientRect(combo, &field);
    const auto height = static_cast<LONG>(Send(combo, CB_GETITEMHEIGHT, 0));
    return POINT{field.right / 2, field.bottom + 1 + height * index + height / 2};
  }
};

TEST_F(ComboBoxTest, TheCameraListIsFilledWhenItDropsAndReportsTheChoiceBeforeClosing) {
  ParentWindow parent;
  // The item id -1 stands for the field, any other for the list. The handler has to be in place
  // before the combo box is made, as the heights are asked for during creation.
  parent.heightOf = [](const MEASUREITEMSTRUCT& item) {
    return item.itemID == static_cast<UINT>(-1) ? 18u : 16u;
  };
  const HWND combo =
      parent.MakeChild(L"ComboBox", kCameraList | WS_TABSTOP, RECT{20, 20, 260, 140}, kComboId);
  ASSERT_NE(combo, nullptr);
  // Two requests, the field first. Items of a fixed height are measured once for the whole list,
  // which works although the list is still empty.
  ASSERT_EQ(parent.measured.size(), 2u);
  EXPECT_EQ(parent.measured[0].CtlType, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_EQ(parent.measured[0].itemID, static_cast<UINT>(-1));
  EXPECT_EQ(parent.measured[1].itemID, 0u);
  RECT field{};
  GetWindowRect(combo, &field);
  // The measured 18 pixels and 3 for the rim at top and bottom.
  EXPECT_EQ(field.bottom - field.top, 24) << "the field is its item and a rim";
  EXPECT_EQ(Send(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), 18);

  // The page fills an empty list when the user opens it.
  parent.onCommand = [&](const Notification& n) {
    // Fills only an empty list, so opening it again would not add the names twice.
    if (n.code == CBN_DROPDOWN && Send(combo, CB_GETCOUNT) == 0) {
      for (const wchar_t* name : {L"Integrated camera", L"USB camera", L"Virtual camera"})
        Add(combo, name);
    }
  };
  // Differs from -1, which CB_GETCURSEL gives for no selection, so it shows whether the close-up
  // was ever reported.
  int selectedAtCloseUp = -2;
  // The capture copies the handler above before the assignment replaces it. Both run: the list is
  // filled first, then the selection at close-up is noted.
  parent.onCommand = [&, fill = parent.onCommand](const Notification& n) {
    fill(n);
    if (n.code == CBN_CLOSEUP) selectedAtCloseUp = static_cast<int>(Send(combo, CB_GETCURSEL));
  };

  platform::ui::Click(combo, POINT{10, 10});
  ASSERT_TRUE(platform::ui::PumpUntil([&] { return Send(combo, CB_GETDROPPEDSTATE) == TRUE; }));
  const HWND list = platform::ui::FindByClass(L"ComboLBox");
  ASSERT_NE(list, nullptr);
  RECT dropped{};
  GetWindowRect(list, &dropped);
  EXPECT_EQ(dropped.top, field.bottom);
  EXPECT_EQ(dropped.bottom - dropped.top, 3 * 16 + 2) << "three items and the frame";
  platform::ui::Hover(combo, ItemPoint(combo, 1));
  Pump();
  parent.PaintAll();
  UpdateWindow(list);
  platform::ui::SaveScreenshot("ComboBoxTest", "CameraListDropped");

  // Given relative to the combo box, though the point lies below its field, over the open list.
  platform::ui::Click(combo, ItemPoint(combo, 1));
  ASSERT_TRUE(platform::ui::PumpUntil([&] { return Send(combo, CB_GETDROPPEDSTATE) == FALSE; }));
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
  EXPECT_EQ(selectedAtCloseUp, 1);
  // The new selection is reported before the list closes, so a parent that reads it at CBN_CLOSEUP
  // already gets the new one.
  const std::vector<Notification> expected{
      {kComboId, CBN_SETFOCUS},
      {kComboId, CBN_DROPDOWN},
      {kComboId, CBN_SELCHANGE},
      {kComboId, CBN_CLOSEUP}};
  EXPECT_EQ(parent.notifications, expected);

  // Emptied so that the last entry comes from this painting and not from that of the open list.
  parent.drawn.clear();
  parent.PaintAll();
  ASSERT_FALSE(parent.drawn.empty());
  EXPECT_EQ(parent.drawn.back().itemId, 1u);
  EXPECT_EQ(parent.drawn.back().state & (ODS_COMBOBOXEDIT | ODS_FOCUS),
            ODS_COMBOBOXEDIT | ODS_FOCUS);
  platform::ui::SaveScreenshot("ComboBoxTest", "CameraListChosen", parent.Handle());
}

TEST_F(ComboBoxTest, KeysMoveTheSelectionAndClosingWithoutAChoiceChangesNothing) {
  ParentWindow parent;
  const HWND combo =
      parent.MakeChild(L"ComboBox", CBS_DROPDOWNLIST, RECT{20, 20, 220, 120}, kComboId);
  for (const wchar_t* name : {L"Anna", L"Bert", L"Carl"}) Add(combo, name);
  EXPECT_EQ(Send(combo, CB_SETCURSEL, 0), 0);
  SetFocus(combo);
  // Drops the notification that SetFocus caused, so the codes compared below start with the first
  // key.
  parent.notifications.clear();

  struct Step {
    UINT key;
    LRESULT selected;
    LRESULT dropped;
  };
  // Each step goes on from the state the last one left. With the list closed, Down selects at
  // once; with it open, Down only moves the highlight, and the selection stays at 1 until Return
  // takes 2. Escape drops the highlight. The last Down finds no item after Carl and changes
  // nothing.
  for (const Step& step : {Step{VK_DOWN, 1, FALSE}, Step{VK_F4, 1, TRUE}, Step{VK_DOWN, 1, TRUE},
                           Step{VK_ESCAPE, 1, FALSE}, Step{VK_F4, 1, TRUE}, Step{VK_DOWN, 1, TRUE},
                           Step{VK_RETURN, 2, FALSE}, Step{VK_DOWN, 2, FALSE}}) {
    Send(combo, WM_KEYDOWN, step.key, 0);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), step.selected) << step.key;
    EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), step.dropped) << step.key;
  }
  // Down gives the first code, F4 and Escape the next two, the second F4 the fourth, and Return
  // the last two. Moving the highlight and pressing Down on the last item are not reported.
  const std::vector<UINT> expected{CBN_SELCHANGE, CBN_DROPDOWN,  CBN_CLOSEUP,
                                   CBN_DROPDOWN,  CBN_SELCHANGE, CBN_CLOSEUP};
  EXPECT_EQ(parent.CommandCodes(), expected);

  // A click outside the open list closes it and keeps the selection.
  parent.notifications.clear();
  Send(combo, CB_SHOWDROPDOWN, TRUE);
  // The combo box ends at 220 across, so 300 lies clear of it and of its list.
  platform::ui::Click(parent.Handle(), POINT{300, 200});
  ASSERT_TRUE(platform::ui::PumpUntil([&] { return Send(combo, CB_GETDROPPEDSTATE) == FALSE; }));
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 2);
  EXPECT_EQ(parent.CommandCodes(), (std::vector<UINT>{CBN_DROPDOWN, CBN_CLOSEUP}));

  SetFocus(parent.Handle());
  EXPECT_EQ(parent.notifications.back(), (Notification{kComboId, CBN_KILLFOCUS}));
}

TEST_F(ComboBoxTest, ThePlainFieldShowsTheSelectionOrTheGivenText) {
  ParentWindow parent;
  const HWND combo =
      parent.MakeChild(L"ComboBox", CBS_DROPDOWNLIST, RECT{20, 20, 220, 120}, kComboId);
  // With nothing selected the field shows the window's text; the selection made below takes its
  // place.
  SetWindowTextW(combo, L"Please choose a webcam.");
  EXPECT_EQ(platform::ui::TextOf(combo), L"Please choose a webcam.");
  Add(combo, L"USB camera");
  Send(combo, CB_SETCURSEL, 0);
  EXPECT_EQ(platform::ui::TextOf(combo), L"USB camera");
  EXPECT_TRUE(parent.notifications.empty()) << "CB_SETCURSEL is no user's change";
  parent.PaintAll();
  RECT client{};
  GetClientRect(combo, &client);
  EXPECT_EQ(platform::ui::PixelOf(combo, POINT{client.right - 9, client.bottom / 2}),
            GetSysColor(COLOR_BTNTEXT))
      << "the arrow";
  platform::ui::SaveScreenshot("ComboBoxTest", "PlainField", parent.Handle());
}

TEST_F(ComboBoxTest, BadIndicesAndMissingBuffersGiveErrors) {
  ParentWindow parent;
  const HWND combo = parent.MakeChild(L"ComboBox", kCameraList, RECT{20, 20, 220, 120}, kComboId);
  Add(combo, L"only");
  wchar_t text[16] = {};
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // The list holds one item, so index 1 is the first one out of range. The other cases pass a null
  // buffer or string, a height of 0, or ask for the edit selection, which a drop-down list does
  // not have.
  for (const Case& c :
       {Case{CB_SETCURSEL, 1, 0}, Case{CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)},
        Case{CB_GETLBTEXT, 0, 0}, Case{CB_GETLBTEXTLEN, 3, 0}, Case{CB_DELETESTRING, 1, 0},
        Case{CB_INSERTSTRING, 5, reinterpret_cast<LPARAM>(L"x")}, Case{CB_ADDSTRING, 0, 0},
        Case{CB_GETITEMDATA, 2, 0}, Case{CB_SETITEMDATA, 2, 0},
        Case{CB_GETDROPPEDCONTROLRECT, 0, 0}, Case{CB_SETITEMHEIGHT, 0, 0},
        Case{CB_GETEDITSEL, 0, 0}}) {
    EXPECT_EQ(Send(combo, c.message, c.wParam, c.lParam), CB_ERR) << std::hex << c.message;
  }
  EXPECT_EQ(Send(combo, CB_GETCOUNT), 1) << "nothing was lost";
  // The length returned leaves out the closing zero: 4 for the text, which takes 5 places in the
  // buffer.
  EXPECT_EQ(Send(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 4);
  EXPECT_EQ(std::wstring(text), L"only");
}

}  // namespace
