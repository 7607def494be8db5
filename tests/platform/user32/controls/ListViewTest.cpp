/*
 * Checks the list view in icon view, once as an owner-data list that knows just a count and asks
 * its parent for each image, and once as a list that stores its own items. The fixture builds an
 * image list with one flat colour per face, so a single pixel tells which image was drawn.
 * MakeFaceList connects the two: its callback answers LVN_GETDISPINFOW with the item's index as
 * the image and notes the question in asked_. Selection is changed by clicks and by messages and
 * read back through the control's own queries.
 */
#include <array>
#include <string>
#include <vector>

#include "platform/user32/controls/ParentWindow.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace {

using controlstest::Notification;
using controlstest::ParentWindow;

// The face list page's list view: icon view, selection always shown,
// aligned left, owner data.
constexpr DWORD kFaceList = LVS_ICON | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT | LVS_OWNERDATA;
constexpr int kViewId = 1021;
constexpr SIZE kThumbnail{79, 106};
// The colours must differ from each other, since a test recognises an image by its colour alone.
constexpr std::array<COLORREF, 3> kFaces{RGB(0xC0, 0x80, 0x60), RGB(0x60, 0x90, 0xC0),
                                         RGB(0x70, 0xB0, 0x70)};

// Swaps red and blue, as a COLORREF keeps red in the low byte and the bitmap keeps it in the
// third: RGB(0xC0, 0x80, 0x60) is 0x6080C0 and becomes 0xC08060. The caller deletes the bitmap.
HBITMAP Thumbnail(COLORREF colour) {
  const DWORD pixel = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
  const std::vector<DWORD> pixels(static_cast<std::size_t>(kThumbnail.cx * kThumbnail.cy), pixel);
  return CreateBitmap(kThumbnail.cx, kThumbnail.cy, 1, 32, pixels.data());
}

class ListViewTest : public UserTest {
 protected:
  ListViewTest() {
    images_ = ImageList_Create(kThumbnail.cx, kThumbnail.cy, ILC_COLOR32 | ILC_MASK,
                               static_cast<int>(kFaces.size()), 1);
    // Replace works only on images that exist, so the count is set first. Image i then belongs to
    // face i, which the callback in MakeFaceList relies on.
    ImageList_SetImageCount(images_, static_cast<UINT>(kFaces.size()));
    for (std::size_t i = 0; i < kFaces.size(); ++i) {
      const HBITMAP face = Thumbnail(kFaces[i]);
      EXPECT_TRUE(ImageList_Replace(images_, static_cast<int>(i), face, nullptr));
      // The image list has its own copy of the pixels by now.
      DeleteObject(face);
    }
  }
  ~ListViewTest() override { ImageList_Destroy(images_); }

  static LRESULT Send(HWND view, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(view, message, wParam, lParam);
  }

  // Sets the face list up as the page does when it opens.
  HWND MakeFaceList(ParentWindow& parent) {
    // The callback holds a pointer to the fixture and writes to asked_, so it belongs to this test
    // object alone.
    parent.onNotify = [this](NMHDR& header) -> LRESULT {
      if (header.code != LVN_GETDISPINFOW) return 0;
      // The header is the first member of the larger record, so the cast is right only for this
      // code, which has been checked above.
      auto& info = reinterpret_cast<NMLVDISPINFOW&>(header);
      // Noted before the mask is looked at, so a question that does not ask for an image counts as
      // well.
      asked_.push_back(info.item.iItem);
      if (info.item.iItem < static_cast<int>(kFaces.size()) && (info.item.mask & LVIF_IMAGE) != 0)
        info.item.iImage = info.item.iItem;
      return 0;
    };
    const HWND view = parent.MakeChild(WC_LISTVIEWW, kFaceList, RECT{8, 8, 523, 154}, kViewId);
    Send(view, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_));
    // The answer is the list that was set before. It is 0 although the small list was just set,
    // because the two are kept apart; icon view draws from the normal one.
    EXPECT_EQ(Send(view, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images_)), 0);
    // A mask of 0 applies all the styles given, and the answer is the former styles, none for a
    // new control.
    EXPECT_EQ(Send(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                   LVS_EX_FULLROWSELECT | LVS_EX_FLATSB | LVS_EX_INFOTIP),
              0);
    EXPECT_TRUE(Send(view, LVM_DELETEALLITEMS));
    // An owner-data list gets no items, just their number.
    EXPECT_TRUE(
        Send(view, LVM_SETITEMCOUNT, kFaces.size(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL));
    return view;
  }

  HIMAGELIST images_ = nullptr;
  std::vector<int> asked_;
};

TEST_F(ListViewTest, TheFaceListDrawsItsOwnersImagesAndSelectsTheClickedFace) {
  ParentWindow parent(540, 200);
  const HWND view = MakeFaceList(parent);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Send(view, LVM_GETITEMCOUNT), 3);
  EXPECT_EQ(Send(view, LVM_GETEXTENDEDLISTVIEWSTYLE),
            static_cast<LRESULT>(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB | LVS_EX_INFOTIP));
  EXPECT_EQ(Send(view, LVM_GETIMAGELIST, LVSIL_NORMAL), reinterpret_cast<LRESULT>(images_));
  parent.PaintAll();
  // One question for each face, in order. As asked_ was not cleared, this also shows that the
  // setup asked for nothing.
  EXPECT_EQ(asked_, (std::vector<int>{0, 1, 2}));

  // Aligned left, the cells go down the columns; one fits in this height.
  std::array<RECT, 3> icons{};
  for (int i = 0; i < 3; ++i) {
    // On the way in, left says which rectangle is wanted; the answer overwrites it. It must be set
    // again before each query.
    icons[static_cast<std::size_t>(i)].left = LVIR_ICON;
    ASSERT_TRUE(Send(view, LVM_GETITEMRECT, i,
                     reinterpret_cast<LPARAM>(&icons[static_cast<std::size_t>(i)])));
    EXPECT_EQ(icons[static_cast<std::size_t>(i)].right - icons[static_cast<std::size_t>(i)].left,
              kThumbnail.cx);
  }
  EXPECT_EQ(icons[1].top, icons[0].top);
  EXPECT_GT(icons[1].left, icons[0].right);
  for (int i = 0; i < 3; ++i) {
    const RECT& icon = icons[static_cast<std::size_t>(i)];
    EXPECT_EQ(platform::ui::PixelOf(view, POINT{icon.left + 10, icon.top + 10}),
              kFaces[static_cast<std::size_t>(i)])
        << i;
  }

  // The search starts after the index given, so -1 begins with the first item.
  EXPECT_EQ(Send(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
  parent.notifications.clear();
  platform::ui::Click(view, POINT{icons[2].left + 5, icons[2].top + 5});
  ASSERT_TRUE(platform::ui::PumpUntil(
      [&] { return Send(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 2; }));
  // No other item follows item 2 in the selection.
  EXPECT_EQ(Send(view, LVM_GETNEXTITEM, 2, LVNI_SELECTED), -1);
  EXPECT_EQ(Send(view, LVM_GETITEMSTATE, 2, LVIS_SELECTED | LVIS_FOCUSED),
            static_cast<LRESULT>(LVIS_SELECTED | LVIS_FOCUSED));
  // The click selects the face and gives it the item focus, yet a single LVN_ITEMCHANGED reports
  // both, after the focus of the control.
  const std::vector<Notification> expected{{kViewId, NM_SETFOCUS}, {kViewId, LVN_ITEMCHANGED}};
  EXPECT_EQ(parent.notifications, expected);

  // Another window takes the focus; the selection still shows.
  SetFocus(parent.Handle());
  parent.PaintAll();
  // One pixel to the left of the icon lies the mark of the selection. LVS_SHOWSELALWAYS keeps it
  // without the focus, in the button face colour.
  EXPECT_EQ(platform::ui::PixelOf(view, POINT{icons[2].left - 1, icons[2].top}),
            GetSysColor(COLOR_BTNFACE));
  platform::ui::SaveScreenshot("ListViewTest", "FaceList", parent.Handle());
}

TEST_F(ListViewTest, StatesChangeByMessageAndTheCountTrimsTheSelection) {
  ParentWindow parent(540, 200);
  const HWND view = MakeFaceList(parent);
  LVITEMW item{};
  // The mask names the bits to change and state gives their new values, so clearing state alone
  // further down turns the same record into one that deselects.
  item.stateMask = LVIS_SELECTED;
  item.state = LVIS_SELECTED;
  EXPECT_TRUE(
      Send(view, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(Send(view, LVM_GETSELECTEDCOUNT), 3);
  item.state = 0;
  EXPECT_TRUE(Send(view, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(Send(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  // Items 1 and 2 were selected; with a count of 2 there is no item 2, so one selected item is
  // left.
  EXPECT_TRUE(Send(view, LVM_SETITEMCOUNT, 2, 0));
  EXPECT_EQ(Send(view, LVM_GETSELECTEDCOUNT), 1);
  EXPECT_TRUE(Send(view, LVM_DELETEITEM, 0));
  // The selection moved along with its item, from 1 to 0.
  EXPECT_EQ(Send(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);

  LVHITTESTINFO hit{};
  RECT rect{};
  rect.left = LVIR_BOUNDS;
  ASSERT_TRUE(Send(view, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect)));
  // Just above the lower edge of the cell, where the label is and not the icon.
  hit.pt = POINT{rect.left + 2, rect.bottom - 2};
  EXPECT_EQ(Send(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
  EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL);
  // Past the right edge of the only item left.
  hit.pt = POINT{rect.right + 2, 2};
  EXPECT_EQ(Send(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
  EXPECT_EQ(hit.flags, LVHT_NOWHERE);

  // Missing records and items outside the list are refused.
  EXPECT_FALSE(Send(view, LVM_SETITEMSTATE, 0, 0));
  // The record is good here and the index is not; the call before it is the other way round.
  EXPECT_FALSE(Send(view, LVM_SETITEMSTATE, 5, reinterpret_cast<LPARAM>(&item)));
  EXPECT_FALSE(Send(view, LVM_GETITEMRECT, 0, 0));
  EXPECT_FALSE(Send(view, LVM_GETITEMW, 0, 0));
  EXPECT_FALSE(Send(view, LVM_DELETEITEM, 1));
  EXPECT_EQ(Send(view, LVM_HITTEST, 0, 0), -1);
  EXPECT_EQ(Send(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), -1)
      << "an owner-data list keeps no items";
  EXPECT_EQ(Send(view, LVM_GETITEMCOUNT), 1);
}

TEST_F(ListViewTest, AListThatKeepsItsItemsStoresTextsAndAsksOnlyForCallbackImages) {
  ParentWindow parent(540, 200);
  parent.onNotify = [](NMHDR& header) -> LRESULT {
    // Answers 2 to every question. No item below is stored with image 2, so a 2 can come only from
    // here.
    if (header.code == LVN_GETDISPINFOW) reinterpret_cast<NMLVDISPINFOW&>(header).item.iImage = 2;
    return 0;
  };
  const HWND view = parent.MakeChild(WC_LISTVIEWW, LVS_ICON | LVS_SINGLESEL, RECT{8, 8, 523, 184});
  Send(view, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
  const std::array<std::pair<const wchar_t*, int>, 3> faces{
      {{L"Morning", 0}, {L"Glasses", I_IMAGECALLBACK}, {L"Evening", 1}}};
  for (const auto& [text, image] : faces) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = 99;  // past the end: appended
    // LVITEMW has one pszText for setting and for reading a text, hence not const; an insertion
    // only reads it.
    item.pszText = const_cast<wchar_t*>(text);
    item.iImage = image;
    EXPECT_GE(Send(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
  }
  wchar_t text[32] = {};
  LVITEMW read{};
  read.mask = LVIF_TEXT | LVIF_IMAGE;
  read.iItem = 1;
  read.pszText = text;
  // The room is counted in characters, 32 here, and not in bytes.
  read.cchTextMax = static_cast<int>(std::size(text));
  ASSERT_TRUE(Send(view, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(std::wstring(text), L"Glasses");
  EXPECT_EQ(read.iImage, 2) << "asked of the owner";

  // One selection at a time in a single-selection list.
  LVITEMW select{};
  select.stateMask = select.state = LVIS_SELECTED;
  Send(view, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
  // Selecting item 2 has to take the selection away from item 0.
  Send(view, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&select));
  EXPECT_EQ(Send(view, LVM_GETSELECTEDCOUNT), 1);
  SetFocus(view);
  parent.PaintAll();
  RECT icon{};
  icon.left = LVIR_ICON;
  Send(view, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&icon));
  // Item 1 shows the third colour, the image its owner named, and not the one at its own index.
  EXPECT_EQ(platform::ui::PixelOf(view, POINT{icon.left + 3, icon.top + 3}), kFaces[2]);
  platform::ui::SaveScreenshot("ListViewTest", "KeptItems", parent.Handle());
}

TEST(CommonControlsTest, InitialisationChecksItsRecord) {
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&init));
  // The record has two DWORDs, 8 bytes, so a size of 4 is refused.
  init.dwSize = 4;
  EXPECT_FALSE(InitCommonControlsEx(&init));
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

}  // namespace
