// A dialog with one control of every kind, made from a template with the
// dialog font, driven as a user would; each control tells its dialog what
// happened, in order, and the dialog's picture is written for a person to
// look at. A new kind of control is a line of the template and a row of
// the drive table.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ControlTest.h"
#include "PackedDib.h"
#include "platform/GdiObjects.h"
#include "platform/GdiText.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace {

using platform::DialogControl;

constexpr wchar_t kBitmapOrdinal[] = {0xFFFF, 7, 0};
constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;

constexpr std::array<DialogControl, 12> kControls{{
    {L"Static", 1041, 6, 8, 60, 10, kVisible | SS_RIGHT, 0, L"Camera:"},
    {L"Static", 1011, 6, 22, 60, 40, kVisible | SS_BLACKRECT, 0, L""},
    {L"Static", 1016, 74, 22, 60, 40, kVisible | SS_ETCHEDFRAME, 0, L""},
    {L"Static", 1020, 142, 22, 0, 0, kVisible | SS_BITMAP, 0, std::wstring_view(kBitmapOrdinal, 2)},
    {L"Button", 1050, 6, 70, 110, 12, kVisible | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 0,
     L"LogOn with face"},
    {L"Button", 1004, 6, 84, 110, 12, kVisible | BS_AUTORADIOBUTTON, 0,
     L"Register new face profile"},
    {L"Button", 1064, 6, 100, 110, 12, kVisible | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 0,
     L"Do not show this window"},
    {L"Static", 1006, 124, 72, 40, 10, kVisible, 0, L"Password:"},
    {L"Edit", 1008, 166, 70, 80, 13, kVisible | WS_TABSTOP | ES_PASSWORD, 0, L""},
    {L"Button", IDCANCEL, 118, 120, 61, 26, kVisible | WS_TABSTOP, 0, L"Cancel"},
    {L"Button", IDOK, 186, 120, 61, 26, kVisible | WS_TABSTOP | BS_OWNERDRAW, 0, L"Start"},
    {L"Button", 1057, 238, 2, 12, 12, kVisible | BS_PUSHLIKE | BS_AUTOCHECKBOX, 0, L"?"},
}};
constexpr platform::DialogTemplate kSample{
    WS_POPUP | WS_VISIBLE | DS_SETFONT | DS_FIXEDSYS, 0, 0, 0, 252, 150, L"", L"MS Shell Dlg", 8,
    kControls};

// What the dialog heard: each WM_COMMAND as (id, notification).
std::vector<ParentEvent>* heard = nullptr;

// The label's colour, which the dialog procedure answers as a brush.
constexpr COLORREF kLabelColour = RGB(255, 240, 170);
HBRUSH labelBrush = nullptr;

// Draws the owner-drawn button as a page would: a blue face that darkens
// while pressed, its text in white.
void DrawStartButton(const DRAWITEMSTRUCT& item) {
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const HBRUSH face = CreateSolidBrush(pressed ? RGB(20, 50, 120) : RGB(40, 90, 200));
  FillRect(item.hDC, &item.rcItem, face);
  DeleteObject(face);
  wchar_t text[32]{};
  GetWindowTextW(item.hwndItem, text, 32);
  RECT area = item.rcItem;
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, RGB(255, 255, 255));
  DrawTextW(item.hDC, text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

INT_PTR CALLBACK SampleProcedure(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      heard->push_back(Notified(LOWORD(wParam), HIWORD(wParam)));
      return TRUE;
    case WM_DRAWITEM:
      DrawStartButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_CTLCOLORSTATIC:
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != 1041) return FALSE;
      SetBkColor(reinterpret_cast<HDC>(wParam), kLabelColour);
      return reinterpret_cast<INT_PTR>(labelBrush);
    default:
      return FALSE;
  }
}

class SampleDialogTest : public UserTest {
 protected:
  SampleDialogTest()
      : picture_(PackedDib(48, 32, [](int x, int y) {
          return RGB(static_cast<BYTE>(x * 5), static_cast<BYTE>(120 + y * 4), 160);
        })) {
    heard = &heard_;
    labelBrush = CreateSolidBrush(kLabelColour);
    resources_.push_back({kResourceTypeBitmap, 7, picture_.data(), picture_.size()});
    EXPECT_TRUE(
        platform::RegisterModuleResources(nullptr, platform::ModuleResources{{}, resources_}));
  }
  ~SampleDialogTest() override {
    platform::UnregisterModuleResources(nullptr);
    heard = nullptr;
    DeleteObject(labelBrush);
  }

  std::vector<unsigned char> picture_;
  std::vector<platform::ResourceEntry> resources_;
  std::vector<ParentEvent> heard_;
};

TEST_F(SampleDialogTest, EveryControlDrawsWithTheDialogFontAndNotifiesInOrder) {
  const std::size_t objectsBefore = platform::gdi::LiveGdiObjectCount();
  const HWND dialog = CreateDialogIndirectParamW(nullptr, &kSample, nullptr, SampleProcedure, 0);
  ASSERT_NE(dialog, nullptr);
  PumpMessages();
  const LRESULT font = SendMessageW(dialog, WM_GETFONT, 0, 0);
  EXPECT_NE(font, 0);
  for (const DialogControl& control : kControls)
    EXPECT_EQ(SendDlgItemMessageW(dialog, control.id, WM_GETFONT, 0, 0), font) << control.id;
  // A brush from the dialog procedure is the answer to the colour query.
  EXPECT_EQ(platform::ui::PixelOf(GetDlgItem(dialog, 1041), POINT{1, 1}), kLabelColour);

  const auto click = [](HWND control) {
    platform::ui::Click(control, POINT{4, 4});
    PumpMessages();
  };
  struct Drive {
    int id;
    std::function<void(HWND)> act;
    std::vector<ParentEvent> told;
  };
  const Drive drives[] = {
      {IDOK, click, {Notified(IDOK, BN_CLICKED)}},
      {1004, click, {Notified(1004, BN_CLICKED)}},
      {1064, click, {Notified(1064, BN_CLICKED)}},
      {1008,
       [&](HWND edit) {
         click(edit);
         platform::ui::Type(L"pw");
         PumpMessages();
       },
       {Notified(1008, EN_SETFOCUS), Notified(1008, EN_UPDATE), Notified(1008, EN_CHANGE),
        Notified(1008, EN_UPDATE), Notified(1008, EN_CHANGE)}},
      {1057, click, {Notified(1008, EN_KILLFOCUS), Notified(1057, BN_CLICKED)}},
  };
  for (const Drive& drive : drives) {
    SCOPED_TRACE(drive.id);
    drive.act(GetDlgItem(dialog, drive.id));
    EXPECT_EQ(heard_, drive.told);
    heard_.clear();
  }
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1050), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1004), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1064), BST_CHECKED);
  EXPECT_EQ(platform::ui::TextOf(GetDlgItem(dialog, 1008)), L"pw");

  EXPECT_FALSE(platform::ui::SaveScreenshot("SampleDialogTest", "SampleDialog", dialog).empty());
  DestroyWindow(dialog);
  EXPECT_EQ(platform::gdi::LiveGdiObjectCount(), objectsBefore) << "the bitmap outlived its static";
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HFONT>(font))) << "the font outlived its dialog";
}

}  // namespace
