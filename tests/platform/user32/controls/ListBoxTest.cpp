/*
 * Checks the ListBox control in three forms: a plain list of strings, an owner-drawn list whose
 * items have their own heights, and a list worked by mouse and keyboard. Messages are sent and
 * answered at once, while clicks and keys need PumpUntil before their effect can be checked.
 * ParentWindow stands on the other side: it supplies item heights and a background brush, and the
 * tests read from it what the list notified, measured and drew.
 */
#include <array>
#include <string>

#include "platform/user32/controls/ParentWindow.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace {

using controlstest::Notification;
using controlstest::ParentWindow;

class ListBoxTest : public UserTest {
 protected:
  LRESULT Send(HWND list, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(list, message, wParam, lParam);
  }
  LRESULT Add(HWND list, const wchar_t* text) {
    return Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  // The length leaves out the terminator, which LB_GETTEXT writes onto the string's own closing
  // null. The index must be valid: LB_ERR is -1 and would turn into an enormous size.
  std::wstring TextAt(HWND list, int index) {
    std::wstring text(static_cast<std::size_t>(Send(list, LB_GETTEXTLEN, index)), L'\0');
    Send(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    return text;
  }
};

TEST_F(ListBoxTest, StringsAreAddedInsertedFoundAndDeleted) {
  ParentWindow parent;
  const HWND list = parent.MakeChild(L"ListBox", LBS_NOTIFY, RECT{10, 10, 150, 110});
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Add(list, L"Anna"), 0);
  EXPECT_EQ(Add(list, L"Bert"), 1);
  // Pushes Bert to 2. The -1 in the next call appends, so the order is Anna, Administrator, Bert,
  // Carl.
  EXPECT_EQ(Send(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(L"Administrator")), 1);
  EXPECT_EQ(Send(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"Carl")),
            3);
  EXPECT_EQ(TextAt(list, 1), L"Administrator");
  EXPECT_EQ(Send(list, LB_GETCOUNT), 4);

  struct Search {
    UINT message;
    int start;
    const wchar_t* text;
    LRESULT found;
  };
  // A search begins after the start index and wraps around: "a" after 1 passes Bert and Carl and
  // comes to Anna at 0. Case is ignored. LB_FINDSTRING takes a prefix, while the exact form wants
  // the whole text, so "Ann" is not found.
  for (const Search& s :
       {Search{LB_FINDSTRING, -1, L"ad", 1}, Search{LB_FINDSTRING, 1, L"a", 0},
        Search{LB_FINDSTRINGEXACT, -1, L"ANNA", 0}, Search{LB_FINDSTRINGEXACT, -1, L"Ann", LB_ERR},
        Search{LB_FINDSTRING, -1, L"Zed", LB_ERR}}) {
    EXPECT_EQ(Send(list, s.message, static_cast<WPARAM>(s.start), reinterpret_cast<LPARAM>(s.text)),
              s.found)
        << s.text << " after " << s.start;
  }

  // The selection follows its item when items before it come and go.
  EXPECT_EQ(Send(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"Bert")),
            2);
  // A deletion returns the number of items left. Bert was selected at 2 and is now at 1.
  EXPECT_EQ(Send(list, LB_DELETESTRING, 0), 3);
  EXPECT_EQ(Send(list, LB_GETCURSEL), 1);
  // This removes the selected item itself, and its neighbour does not inherit the selection.
  EXPECT_EQ(Send(list, LB_DELETESTRING, 1), 2);
  EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR);
  EXPECT_TRUE(parent.notifications.empty()) << "messages are no user's changes";
  EXPECT_EQ(Send(list, LB_RESETCONTENT), LB_OKAY);
  EXPECT_EQ(Send(list, LB_GETCOUNT), 0);
}

TEST_F(ListBoxTest, BadIndicesAndMissingBuffersGiveErrors) {
  ParentWindow parent;
  const HWND list = parent.MakeChild(L"ListBox", 0, RECT{10, 10, 150, 110});
  Add(list, L"only");
  RECT rect{};
  wchar_t text[16] = {};
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // The list holds one item, so index 1 is the first bad one; inserting is tried at 2 because 1
  // would still append. The other cases lack a buffer or a text, or ask for a height of 300 where
  // 255 is the limit.
  for (const Case& c :
       {Case{LB_SETCURSEL, 1, 0}, Case{LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)},
        Case{LB_GETTEXT, 0, 0}, Case{LB_GETTEXTLEN, 5, 0}, Case{LB_DELETESTRING, 1, 0},
        Case{LB_INSERTSTRING, 2, reinterpret_cast<LPARAM>(L"x")}, Case{LB_ADDSTRING, 0, 0},
        Case{LB_GETITEMDATA, 1, 0}, Case{LB_SETITEMDATA, static_cast<WPARAM>(-2), 0},
        Case{LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect)}, Case{LB_GETITEMRECT, 0, 0},
        Case{LB_SETTOPINDEX, 3, 0}, Case{LB_GETSEL, 1, 0}, Case{LB_SETITEMHEIGHT, 0, 300}}) {
    EXPECT_EQ(Send(list, c.message, c.wParam, c.lParam), LB_ERR) << std::hex << c.message;
  }
  // A refused message must leave the content as it was.
  EXPECT_EQ(Send(list, LB_GETCOUNT), 1) << "nothing was lost";
  EXPECT_EQ(TextAt(list, 0), L"only");
}

// The account choice list: owner-drawn, variable heights, no strings; each
// item's data is the address of a text the page keeps.
TEST_F(ListBoxTest, AnOwnerDrawnVariableListMeasuresEachItemAndDrawsItsData) {
  ParentWindow parent;
  // The heights are 24, 40 and 24, so the items begin at 0, 24 and 64. The positions checked below
  // follow from this.
  parent.heightOf = [](const MEASUREITEMSTRUCT& item) { return item.itemID == 1 ? 40u : 24u; };
  const HWND list =
      parent.MakeChild(L"ListBox", LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT,
                       RECT{20, 20, 220, 140}, 1019);
  // The list is given addresses and the checks compare addresses, so the same pointers must serve
  // for adding and for comparing.
  static constexpr std::array<const wchar_t*, 3> kNames{L"Anna (anna)", L"Administrator", L"Bert"};
  for (const wchar_t* name : kNames) {
    EXPECT_GE(Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name)), 0);
  }
  // With variable heights the parent is asked once for each item as it is added, before anything
  // is painted.
  ASSERT_EQ(parent.measured.size(), 3u);
  for (UINT i = 0; i < 3; ++i) {
    EXPECT_EQ(parent.measured[i].CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(parent.measured[i].CtlID, 1019u);
    EXPECT_EQ(parent.measured[i].itemID, i);
    EXPECT_EQ(parent.measured[i].itemData, reinterpret_cast<ULONG_PTR>(kNames[i]));
  }
  RECT third{};
  ASSERT_EQ(Send(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third)), 1);
  // 24 + 40 = 64, and the item's own 24 pixels end at 88.
  EXPECT_EQ(third.top, 64);
  EXPECT_EQ(third.bottom, 88);
  EXPECT_EQ(Send(list, LB_GETITEMHEIGHT, 1), 40);
  EXPECT_EQ(Send(list, LB_GETITEMDATA, 1), reinterpret_cast<LRESULT>(kNames[1]));
  // A list without strings copies the item's data into the buffer, so the result is the size of
  // that data and not a number of characters.
  ULONG_PTR data = 0;
  EXPECT_EQ(Send(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(&data)),
            static_cast<LRESULT>(sizeof(data)));
  EXPECT_EQ(data, reinterpret_cast<ULONG_PTR>(kNames[2]));
  // Here too the data is compared and not the text behind it: the address of the third name finds
  // item 2.
  EXPECT_EQ(Send(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kNames[2])),
            2);

  Send(list, LB_SETCURSEL, 1);
  SetFocus(list);
  // Forgets earlier drawing, so that the three records expected below come from this one PaintAll.
  parent.drawn.clear();
  parent.PaintAll();
  ASSERT_EQ(parent.drawn.size(), 3u);
  EXPECT_EQ(parent.drawn[1].data, reinterpret_cast<ULONG_PTR>(kNames[1]));
  // The mask leaves other state bits out of the comparison.
  EXPECT_EQ(parent.drawn[1].state & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
  EXPECT_EQ(parent.drawn[0].state & ODS_SELECTED, 0u);
  EXPECT_EQ(parent.drawn[2].rect.top, 64);
  // Row 30 lies inside item 1, which reaches from 24 to 64, so this is the colour of the selected
  // item.
  EXPECT_EQ(platform::ui::PixelOf(list, POINT{100, 30}), RGB(0, 0, 0x80));
  platform::ui::SaveScreenshot("ListBoxTest", "OwnerDrawnVariable", parent.Handle());
}

TEST_F(ListBoxTest, OnlyTheUsersChangesOfTheSelectionAreNotified) {
  ParentWindow parent;
  const HWND list = parent.MakeChild(L"ListBox", LBS_NOTIFY, RECT{10, 10, 150, 110}, 1074);
  for (const wchar_t* name : {L"Anna", L"Bert", L"Carl", L"Dora"}) Add(list, name);
  const LRESULT height = Send(list, LB_GETITEMHEIGHT, 0);
  ASSERT_GT(height, 0);

  EXPECT_EQ(Send(list, LB_SETCURSEL, 1), 1);
  // The condition is never met, so this pumps for the full 20 ms and gives an unwanted
  // notification time to arrive.
  platform::ui::PumpUntil([] { return false; }, std::chrono::milliseconds(20));
  EXPECT_TRUE(parent.notifications.empty());

  // A point 2 pixels below the top of the item. This holds while the list is not scrolled.
  const auto row = [&](int index) { return POINT{20, static_cast<LONG>(height * index + 2)}; };
  platform::ui::Click(list, row(3));
  EXPECT_TRUE(platform::ui::PumpUntil([&] { return Send(list, LB_GETCURSEL) == 3; }));
  platform::ui::Click(list, row(3));  // the same item: no change
  // Input is handled in order, so once the selection is 2 the repeated click before it has been
  // dealt with too.
  platform::ui::Press(VK_UP);
  EXPECT_TRUE(platform::ui::PumpUntil([&] { return Send(list, LB_GETCURSEL) == 2; }));
  platform::ui::Press(VK_HOME);
  EXPECT_TRUE(platform::ui::PumpUntil([&] { return Send(list, LB_GETCURSEL) == 0; }));
  platform::ui::Press(VK_UP);  // already at the top: no change
  platform::ui::PumpUntil([] { return false; }, std::chrono::milliseconds(20));

  // The first click brings the focus and the change from 1 to 3, Up goes from 3 to 2 and Home from
  // 2 to 0. The second click and the last Up add nothing.
  const std::vector<Notification> expected{
      {1074, LBN_SETFOCUS}, {1074, LBN_SELCHANGE}, {1074, LBN_SELCHANGE}, {1074, LBN_SELCHANGE}};
  EXPECT_EQ(parent.notifications, expected);
  EXPECT_EQ(GetFocus(), list);
}

TEST_F(ListBoxTest, APlainListPaintsWithItsParentsBrushAndHighlightsTheSelection) {
  ParentWindow parent;
  parent.listBrush = CreateSolidBrush(RGB(0xFF, 0xF0, 0xC0));
  const HWND list = parent.MakeChild(L"ListBox", 0, RECT{10, 10, 170, 130});
  for (const wchar_t* name : {L"Integrated camera", L"USB camera", L"Virtual camera"})
    Add(list, name);
  Send(list, LB_SETCURSEL, 1);
  const LRESULT height = Send(list, LB_GETITEMHEIGHT, 0);
  parent.PaintAll();
  // Column 150 is near the right edge, away from the start of the texts, so the background is what
  // gets compared.
  EXPECT_EQ(platform::ui::PixelOf(list, POINT{150, 2}), RGB(0xFF, 0xF0, 0xC0));
  EXPECT_EQ(platform::ui::PixelOf(list, POINT{150, static_cast<LONG>(height + 1)}),
            GetSysColor(COLOR_HIGHLIGHT));
  // Below the three items as long as a row is at most 36 pixels high: the empty part must have the
  // parent's brush as well.
  EXPECT_EQ(platform::ui::PixelOf(list, POINT{150, 110}), RGB(0xFF, 0xF0, 0xC0));
  platform::ui::SaveScreenshot("ListBoxTest", "PlainList", parent.Handle());
  // The list goes before the brush it paints with.
  DestroyWindow(list);
  DeleteObject(parent.listBrush);
}

}  // namespace
