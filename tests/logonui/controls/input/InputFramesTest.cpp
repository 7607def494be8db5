// The frames of the input controls by state, a list item's height, and a
// picture fitted into a rectangle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "controls/input/CDropDownListBox.h"
#include "controls/input/CListBoxEx.h"
#include "controls/input/CPictureBox.h"
#include "controls/input/DrawBitmapFit.h"
#include "logonui/BitmapPixels.h"
#include "logonui/TestCanvas.h"
#include "logonui/controls/SkinHost.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

using platform::ui::PixelOf;

// Each drop-down is this wide, so in its client coordinates x = 119 is its last column, and x =
// 120 and beyond already lie on the dialog.
constexpr int kWidth = 120;

// Five lists are painted plain in one go, then each gets its own case's action, and the frames are
// read from the screen. Cases and lists share an index, so the order of the table matters:
// lists[3] is taken as the plain one and lists[4] as the hot one further down.
TEST(InputFramesTest, ADropDownFramesItselfInTheColourOfItsState) {
  struct Case {
    const char* name;
    std::function<void(zandrel::CDropDownListBox&)> act;
    COLORREF frame;
  };
  const Case cases[] = {
      {"hidden through WM_SHOWWINDOW",
       [](zandrel::CDropDownListBox& list) { list.SendMessage(WM_SHOWWINDOW, FALSE); },
       kStyleWhite},
      {"disabled", [](zandrel::CDropDownListBox& list) { list.EnableWindow(FALSE); },
       kStyleLightGrey},
      {"focused", [](zandrel::CDropDownListBox& list) { list.SetFocus(); }, kStyleRed},
      {"plain", [](zandrel::CDropDownListBox&) {}, kStyleDarkBlue},
      {"hot",
       [](zandrel::CDropDownListBox& list) {
         platform::ui::Hover(list, {20, 10});
       },
       kStyleRed},
  };
  // With five cases the host is 20 + 5 * 140 = 720 wide, which leaves a gap of 20 after each list.
  // The gap must hold the frame columns that are read outside the control.
  SkinHost host(20 + static_cast<int>(std::size(cases)) * (kWidth + 20), 60);
  zandrel::CDropDownListBox lists[std::size(cases)];
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The left edges come out at 20, 160, 300, 440 and 580.
    const int left = 20 + static_cast<int>(i) * (kWidth + 20);
    const HWND window =
        host.AddChild(L"ComboBox", L"", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                      {left, 20, left + kWidth, 44}, 100 + static_cast<int>(i));
    lists[i].SetStyle(host.Styles().GetDropDownListBoxStyle());
    ASSERT_TRUE(lists[i].SubclassWindow(window));
    lists[i].AddString(L"Camera");
    lists[i].SetCurSel(0);
  }
  // Everything is painted before the actions run, so a frame in another colour can only come from
  // the change of state.
  host.Repaint();
  for (std::size_t i = 0; i < std::size(cases); ++i) cases[i].act(lists[i]);
  // The hot frame may come a little after the hover, so messages are pumped for up to 200 ms until
  // the outer frame column of lists[4] turns red. A timeout is not reported here; the loop over
  // the cases then fails on that list.
  platform::ui::PumpUntil([&] { return PixelOf(lists[4], {kWidth + 1, 10}) == kStyleRed; },
                          std::chrono::milliseconds(200));
  platform::ui::SaveScreenshot("logonui", "drop_down_frames", host);
  // The field is as high as the list makes it.
  RECT client{};
  // One list's height serves for all, since they are created with the same rectangle and style and
  // get the same style object.
  lists[0].GetClientRect(&client);
  const int middle = client.bottom / 2;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    // The frame's right columns lie outside the control, on the dialog.
    EXPECT_EQ(PixelOf(lists[i], {kWidth, middle}), cases[i].frame);
    EXPECT_EQ(PixelOf(lists[i], {kWidth + 1, middle}), cases[i].frame);
    // The third column must differ, which pins the frame at exactly two columns, x = 120 and 121.
    EXPECT_NE(PixelOf(lists[i], {kWidth + 2, middle}), cases[i].frame);
  }
  // The arrow of the plain one: rows of 7, 5, 3 and 1 pixels right of the
  // separator, which stands 14 pixels from the right edge.
  const int expected[] = {7, 5, 3, 1};
  // The rows run from middle - 2 to middle + 1. In each, the 13 columns from x = 107 to 119 are
  // counted, which starts just past the separator at x = 106 and so leaves it out of the width.
  for (int row = 0; row < 4; ++row) {
    int width = 0;
    for (int x = kWidth - 13; x < kWidth; ++x)
      width += PixelOf(lists[3], {x, middle - 2 + row}) == kStyleDarkBlue ? 1 : 0;
    EXPECT_EQ(width, expected[row]) << "row " << row;
  }
  EXPECT_EQ(PixelOf(lists[3], {kWidth - 14, 1}), kStyleDarkBlue);
}

// The style asks for a bold font 40 high, yet the expected height comes from a context with no
// font selected into it, plus two pixels. The second expectation, below 40, fails if the style's
// font is ever used for measuring.
TEST(InputFramesTest, AListItemIsAsHighAsItsTextInTheContextsOwnFont) {
  SkinHost host(260, 140);
  auto style = std::make_shared<zandrel::ListBoxStyleStruct>();
  style->font = zandrel::StyleFont(40, FW_BOLD, false, 0, L"Arial");
  style->textFormat = DT_VCENTER | DT_SINGLELINE;
  style->backColor = kStyleWhite;
  style->textColor = kStyleDarkBlue;
  style->highlightTextColor = kStyleRed;
  style->disabledTextColor = kStyleLightGrey;
  zandrel::CListBoxEx list;
  // The style is in place before the strings are added, because a list with LBS_OWNERDRAWVARIABLE
  // asks for an item's height when the item is inserted.
  list.SetStyle(style);
  const HWND window = host.AddChild(L"ListBox", L"", LBS_OWNERDRAWVARIABLE | LBS_NOTIFY,
                                    {20, 20, 220, 120}, 1010);
  ASSERT_TRUE(list.SubclassWindow(window));
  // The list keeps pointers: the texts outlive the items.
  static const std::wstring kAccounts[] = {L"Ann", L"Bert"};
  for (const std::wstring& account : kAccounts)
    list.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(account.c_str()));
  list.SetCurSel(1);

  // GetDC hands out a context with the default font, and nothing is selected into it before the
  // text is measured.
  const HDC dc = GetDC(window);
  SIZE extent{};
  GetTextExtentPoint32W(dc, L"Ann", 3, &extent);
  ReleaseDC(window, dc);
  EXPECT_EQ(list.GetItemHeight(0), extent.cy + 2);
  EXPECT_LT(list.GetItemHeight(0), 40);

  host.Repaint();
  platform::ui::SaveScreenshot("logonui", "list_box", host);
  RECT second{};
  list.GetItemRect(1, &second);
  // The selected item: its one-pixel ring in the text colour (no focus).
  EXPECT_EQ(PixelOf(list, {second.left + 5, second.top}), kStyleDarkBlue);
  // The list's frame, just right of it.
  EXPECT_EQ(PixelOf(list, {200, 50}), kStyleDarkBlue);
  // The list spans 20 to 220 on the dialog, so it is 200 wide, and x = 200 and 201 are the first
  // two columns outside it.
  EXPECT_EQ(PixelOf(list, {201, 50}), kStyleDarkBlue);
}

// The width is the tighter limit: 640 x 480 scaled to a width of 79 gives 79 * 480 / 640 = 59.25,
// so 59 rows are filled and the other 47 keep the target's colour.
TEST(DrawBitmapFitTest, APictureKeepsItsProportionsInTheTopLeftCorner) {
  constexpr COLORREF kPicture = RGB(200, 40, 40);
  constexpr COLORREF kUntouched = RGB(10, 200, 10);
  Canvas picture(640, 480, kPicture);
  Canvas target(79, 106, kUntouched);
  // A bitmap can be selected into only one device context at a time, so the picture leaves its own
  // before it is drawn from.
  picture.Unselect();
  zandrel::DrawBitmapFit(picture.Bitmap(), target.Dc(), 0, 0, 79, 106);
  // Neither a handle that is no bitmap nor no handle draws anything.
  const HBRUSH brush = CreateSolidBrush(kPicture);
  // The brush has the picture's colour and both calls come before the counting, so anything they
  // painted would raise the filled height above 59.
  zandrel::DrawBitmapFit(reinterpret_cast<HBITMAP>(brush), target.Dc(), 0, 0, 79, 106);
  zandrel::DrawBitmapFit(nullptr, target.Dc(), 0, 0, 79, 106);
  DeleteObject(brush);
  int filledWidth = 0;
  int filledHeight = 0;
  // The top row and the left column are counted, which also shows that the picture starts in the
  // corner and is not centred.
  for (int x = 0; x < 79; ++x) filledWidth += target.At(x, 0) == kPicture ? 1 : 0;
  for (int y = 0; y < 106; ++y) filledHeight += target.At(0, y) == kPicture ? 1 : 0;
  EXPECT_EQ(filledWidth, 79);
  EXPECT_EQ(filledHeight, 59);
  EXPECT_EQ(target.At(78, 58), kPicture);
  EXPECT_EQ(target.At(0, 59), kUntouched);
  EXPECT_EQ(target.At(78, 105), kUntouched);
}

// The control is 79 x 106, the same box as in the test above, so the picture again ends after row
// 58. The colour read before a picture is set is the reference both for the area below it and for
// the box once it is emptied.
TEST(DrawBitmapFitTest, APictureBoxShowsItsPictureFittedAndTheStaticWithout) {
  constexpr COLORREF kPicture = RGB(200, 40, 40);
  SkinHost host(140, 150);
  zandrel::CPictureBox box;
  ASSERT_TRUE(box.SubclassWindow(host.AddChild(L"Static", L"", SS_LEFT, {20, 20, 99, 126}, 1048)));
  host.Repaint();
  const COLORREF empty = PixelOf(box, {5, 5});
  EXPECT_NE(empty, kPicture);

  Canvas picture(640, 480, kPicture);
  box.SetPicture(zandrel::SharedBitmap(picture.Take()));
  // UpdateWindow paints only what is already invalid, so the picture shows here only if SetPicture
  // has invalidated the box itself.
  box.UpdateWindow();
  platform::ui::SaveScreenshot("logonui", "picture_box", host);
  EXPECT_EQ(PixelOf(box, {5, 5}), kPicture);
  EXPECT_EQ(PixelOf(box, {78, 58}), kPicture);
  EXPECT_EQ(PixelOf(box, {5, 59}), empty);  // below the fitted picture, as it was

  // An empty bitmap takes the picture away, and the static control's own background must come
  // back.
  box.SetPicture(zandrel::SharedBitmap());
  host.Repaint();
  EXPECT_EQ(PixelOf(box, {5, 5}), empty);
}

}  // namespace
}  // namespace logonuitest
