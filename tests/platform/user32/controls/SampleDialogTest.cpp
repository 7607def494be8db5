// A dialog with one control of every kind, made from a template with the
// dialog font, driven as a user would; each control tells its dialog what
// happened, in order, and the dialog's picture is written for a person to
// look at. A new kind of control is a line of the template and a row of
// the drive table.
#include <algorithm>
#include <array>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "platform/user32/controls/ControlTest.h"
#include "platform/user32/controls/PackedDib.h"
#include "platform/CommCtrl.h"
#include "platform/GdiObjects.h"
#include "platform/GdiText.h"
#include "platform/RichEdit.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace {

using platform::DialogControl;

// Creates a dialog from an in-memory template, clicks and types into its controls, and compares
// the notifications it hears with a table. SampleProcedure is the receiving end: it draws the
// owner-drawn items, answers sizes, images and colours, and appends WM_COMMAND messages through
// the heard pointer to a vector held by the fixture. The fixture sets that pointer, the label
// brush and the bitmap resource before the dialog is created. Rows of the drive table depend on
// their order, because the focus left by one row produces the first notification of a later one.
constexpr wchar_t kBitmapOrdinal[] = {0xFFFF, 7, 0};
constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;

// Order matters for the radio buttons: WS_GROUP on 1050 opens a group that runs until the next
// WS_GROUP at 1064, so checking 1004 clears 1050. The bitmap static 1020 is given no size because
// it takes the size of its picture.
constexpr std::array<DialogControl, 16> kControls{{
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
    {L"ComboBox", 1043, 6, 152, 110, 60,
     kVisible | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 0, L""},
    {L"ListBox", 1019, 124, 152, 122, 36,
     kVisible | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT, 0, L""},
    {L"SysListView32", 1021, 6, 192, 110, 40,
     kVisible | LVS_ICON | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT | LVS_OWNERDATA, 0, L""},
    {L"RichEdit20W", 4677, 124, 192, 122, 40, kVisible | ES_MULTILINE | ES_READONLY, 0, L""},
}};
// Positions and sizes are in dialog units, scaled by the 8 point font, so pixel positions follow
// from the font and the test finds its click points relative to each control.
constexpr platform::DialogTemplate kSample{
    WS_POPUP | WS_VISIBLE | DS_SETFONT | DS_FIXEDSYS, 0, 0, 0, 252, 236, L"", L"MS Shell Dlg", 8,
    kControls};

// The owner-drawn lists' items: the combo box keeps strings, the list box
// keeps only these pointers as item data.
constexpr const wchar_t* kCameras[] = {L"Integrated camera", L"USB camera"};
constexpr const wchar_t* kAccounts[] = {L"Anna (anna)", L"Administrator"};
constexpr char kHelpRtf[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Place your face in the frame and "
    "look at the camera.\\par Gr\\'fc\\'dfe.}";

// What the dialog heard: each WM_COMMAND as (id, notification).
std::vector<ParentEvent>* heard = nullptr;

// The label's colour, which the dialog procedure answers as a brush.
constexpr COLORREF kLabelColour = RGB(255, 240, 170);
// The fixture creates and deletes this brush. The dialog procedure only lends it out, and it must
// stay alive for as long as the dialog can paint.
HBRUSH labelBrush = nullptr;

// Draws the owner-drawn button as a page would: a blue face that darkens
// while pressed, its text in white.
void DrawStartButton(const DRAWITEMSTRUCT& item) {
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const HBRUSH face = CreateSolidBrush(pressed ? RGB(20, 50, 120) : RGB(40, 90, 200));
  FillRect(item.hDC, &item.rcItem, face);
  // A new brush is made for every paint, so it has to go as soon as the face is filled.
  DeleteObject(face);
  wchar_t text[32]{};
  GetWindowTextW(item.hwndItem, text, 32);
  // DrawTextW takes a rectangle it may write to, while the item is const, hence the copy.
  RECT area = item.rcItem;
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, RGB(255, 255, 255));
  DrawTextW(item.hDC, text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Draws an item of the owner-drawn lists: its text, on the highlight when
// it is selected.
void DrawListItem(const DRAWITEMSTRUCT& item) {
  // An item number of -1 means there is no item to draw, as with a combo box that has no
  // selection; asking for its text would fail.
  if (item.itemID == static_cast<UINT>(-1)) return;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  // FillRect accepts a system colour index plus one in place of a brush handle. The one keeps
  // index 0 from looking like a null handle, and there is no brush to delete afterwards.
  FillRect(item.hDC, &item.rcItem,
           reinterpret_cast<HBRUSH>(
               static_cast<INT_PTR>(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW) + 1));
  wchar_t text[32]{};
  if (item.CtlType == ODT_COMBOBOX) {
    // CB_GETLBTEXT takes no buffer size, so a camera name must fit in 31 characters and a
    // terminator. "Integrated camera" uses 17.
    SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
  } else {
    // The list box lacks LBS_HASSTRINGS, so the item data is the pointer passed to LB_ADDSTRING.
    // At most 31 characters are copied, and the zeroed last element ends the text.
    wcsncpy(text, reinterpret_cast<const wchar_t*>(item.itemData), 31);
  }
  RECT area = item.rcItem;
  area.left += 2;
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  DrawTextW(item.hDC, text, -1, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

INT_PTR CALLBACK SampleProcedure(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      heard->push_back(Notified(LOWORD(wParam), HIWORD(wParam)));
      return TRUE;
    case WM_MEASUREITEM:
      // Serves both the combo box and the list box. The click points in the drive table count on
      // rows of 16 pixels, so the two must change together.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
      return TRUE;
    case WM_NOTIFY: {
      auto& header = *reinterpret_cast<NMHDR*>(lParam);
      // The face list's items are its images, one per item.
      if (header.code == LVN_GETDISPINFOW) {
        // The view is LVS_OWNERDATA and stores no item contents, so it asks for them when needed.
        // NMHDR is the first member of the larger structure, which makes the cast valid; the image
        // is filled in only if the mask requests it.
        auto& item = reinterpret_cast<NMLVDISPINFOW&>(header).item;
        if ((item.mask & LVIF_IMAGE) != 0) item.iImage = item.iItem;
      }
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlType == ODT_BUTTON) {
        DrawStartButton(item);
      } else {
        DrawListItem(item);
      }
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
      // Other controls that send this message get FALSE and so keep the default colours.
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != 1041) return FALSE;
      SetBkColor(reinterpret_cast<HDC>(wParam), kLabelColour);
      // For the colour messages a dialog procedure returns the brush itself, not TRUE with a
      // separate result.
      return reinterpret_cast<INT_PTR>(labelBrush);
    default:
      return FALSE;
  }
}

class SampleDialogTest : public UserTest {
 protected:
  SampleDialogTest()
      : picture_(PackedDib(48, 32, [](int x, int y) {
          // Both ramps stay within a byte: red ends at 47 * 5 = 235 and green at 120 + 31 * 4 =
          // 244.
          return RGB(static_cast<BYTE>(x * 5), static_cast<BYTE>(120 + y * 4), 160);
        })) {
    heard = &heard_;
    labelBrush = CreateSolidBrush(kLabelColour);
    // The 7 matches the number after 0xFFFF in kBitmapOrdinal, which is how static 1020 finds this
    // picture. The entry points into picture_, which is not changed afterwards.
    resources_.push_back({kResourceTypeBitmap, 7, picture_.data(), picture_.size()});
    EXPECT_TRUE(
        platform::RegisterModuleResources(nullptr, platform::ModuleResources{{}, resources_}));
  }
  ~SampleDialogTest() override {
    platform::UnregisterModuleResources(nullptr);
    if (images_ != nullptr) ImageList_Destroy(images_);
    heard = nullptr;
    DeleteObject(labelBrush);
  }

  // Fills the lists, gives the face list two images and streams the help
  // text into the rich edit, as the pages do when they open.
  void FillControls(HWND dialog) {
    for (const wchar_t* camera : kCameras)
      SendDlgItemMessageW(dialog, 1043, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(camera));
    for (const wchar_t* account : kAccounts)
      SendDlgItemMessageW(dialog, 1019, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(account));

    images_ = ImageList_Create(24, 24, ILC_COLOR32 | ILC_MASK, 2, 1);
    for (const COLORREF colour : {RGB(200, 120, 60), RGB(60, 140, 200)}) {
      const HDC screen = GetDC(nullptr);
      // Made from the screen's context, because a new memory context holds a monochrome bitmap and
      // would give a monochrome result.
      const HBITMAP face = CreateCompatibleBitmap(screen, 24, 24);
      const HDC memory = CreateCompatibleDC(screen);
      const HGDIOBJ old = SelectObject(memory, face);
      const RECT all{0, 0, 24, 24};
      const HBRUSH brush = CreateSolidBrush(colour);
      FillRect(memory, &all, brush);
      DeleteObject(brush);
      // The bitmap has to be out of the context before ImageList_Add reads it.
      SelectObject(memory, old);
      DeleteDC(memory);
      ReleaseDC(nullptr, screen);
      ImageList_Add(images_, face, nullptr);
      // ImageList_Add copies the pixels, so this bitmap is still ours to delete.
      DeleteObject(face);
    }
    SendDlgItemMessageW(dialog, 1021, LVM_SETIMAGELIST, LVSIL_NORMAL,
                        reinterpret_cast<LPARAM>(images_));
    // The count is what gives an owner-data view its items. Two items match the two images, so
    // using the item number as the image number stays in range.
    SendDlgItemMessageW(dialog, 1021, LVM_SETITEMCOUNT, 2, LVSICF_NOINVALIDATEALL);

    // The reading position handed to the callback as its cookie. It can live on the stack because
    // EM_STREAMIN finishes before SendDlgItemMessageW returns; the terminating zero is not
    // streamed.
    struct Source {
      const char* next;
      std::size_t left;
    } source{kHelpRtf, sizeof kHelpRtf - 1};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0,
                      [](DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* transferred) -> DWORD {
                        auto& from = *reinterpret_cast<Source*>(cookie);
                        // Hands over no more than fits or remains: with 20 bytes left and room for
                        // 50 it gives 20, and a following call gives 0, which ends the stream.
                        const auto count =
                            std::min<std::size_t>(from.left, static_cast<std::size_t>(size));
                        std::copy_n(from.next, count, buffer);
                        from.next += count;
                        from.left -= count;
                        *transferred = static_cast<LONG>(count);
                        return 0;
                      }};
    SendDlgItemMessageW(dialog, 4677, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  }

  HIMAGELIST images_ = nullptr;
  std::vector<unsigned char> picture_;
  std::vector<platform::ResourceEntry> resources_;
  std::vector<ParentEvent> heard_;
};

TEST_F(SampleDialogTest, EveryControlDrawsWithTheDialogFontAndNotifiesInOrder) {
  // The label brush already exists here and outlives the dialog, so it is in both counts.
  const std::size_t objectsBefore = platform::gdi::LiveGdiObjectCount();
  const HWND dialog = CreateDialogIndirectParamW(nullptr, &kSample, nullptr, SampleProcedure, 0);
  ASSERT_NE(dialog, nullptr);
  FillControls(dialog);
  PumpMessages();
  const LRESULT font = SendMessageW(dialog, WM_GETFONT, 0, 0);
  EXPECT_NE(font, 0);
  for (const DialogControl& control : kControls)
    EXPECT_EQ(SendDlgItemMessageW(dialog, control.id, WM_GETFONT, 0, 0), font) << control.id;
  // A brush from the dialog procedure is the answer to the colour query.
  EXPECT_EQ(platform::ui::PixelOf(GetDlgItem(dialog, 1041), POINT{1, 1}), kLabelColour);

  const auto clickAt = [](HWND control, POINT at) {
    platform::ui::Click(control, at);
    PumpMessages();
  };
  const auto click = [&](HWND control) { clickAt(control, POINT{4, 4}); };
  const auto iconOf = [](HWND view, int index) {
    // LVM_GETITEMRECT reads from left which part of the item is wanted, then overwrites the whole
    // rectangle.
    RECT icon{LVIR_ICON, 0, 0, 0};
    SendMessageW(view, LVM_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&icon));
    return POINT{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
  };
  struct Drive {
    int id;
    std::function<void(HWND)> act;
    std::vector<ParentEvent> told;
  };
  // Typing "pw" yields one update and change pair per character. The edit's EN_KILLFOCUS appears
  // in the row for 1057, whose click takes the focus away, and likewise for the combo box and the
  // list box.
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
      {1043,
       [&](HWND combo) {
         click(combo);
         RECT field{};
         GetClientRect(combo, &field);
         // Aims below the field into the dropped list: 1 pixel for its border, 16 for the first
         // row and 8 to the middle of the second. With a field 20 high, y is 45, which picks index
         // 1.
         clickAt(combo, POINT{field.right / 2, field.bottom + 1 + 16 + 8});
       },
       {Notified(1043, CBN_SETFOCUS), Notified(1043, CBN_DROPDOWN), Notified(1043, CBN_SELCHANGE),
        Notified(1043, CBN_CLOSEUP)}},
      {1019, [&](HWND list) { clickAt(list, POINT{10, 16 + 8}); },
       {Notified(1043, CBN_KILLFOCUS), Notified(1019, LBN_SETFOCUS),
        Notified(1019, LBN_SELCHANGE)}},
      {1021, [&](HWND view) { clickAt(view, iconOf(view, 1)); }, {Notified(1019, LBN_KILLFOCUS)}},
  };
  for (const Drive& drive : drives) {
    SCOPED_TRACE(drive.id);
    drive.act(GetDlgItem(dialog, drive.id));
    // Nothing is cleared before the first row, so a notification sent while the dialog was created
    // or filled would fail there.
    EXPECT_EQ(heard_, drive.told);
    heard_.clear();
  }
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1050), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1004), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1064), BST_CHECKED);
  EXPECT_EQ(platform::ui::TextOf(GetDlgItem(dialog, 1008)), L"pw");
  EXPECT_EQ(SendDlgItemMessageW(dialog, 1043, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendDlgItemMessageW(dialog, 1019, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(
      SendDlgItemMessageW(dialog, 1021, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED),
      1);

  EXPECT_FALSE(platform::ui::SaveScreenshot("SampleDialogTest", "SampleDialog", dialog).empty());
  DestroyWindow(dialog);
  ImageList_Destroy(images_);
  images_ = nullptr;
  EXPECT_EQ(platform::gdi::LiveGdiObjectCount(), objectsBefore) << "the bitmap outlived its static";
  // DeleteObject fails on a handle that is already gone, so success would mean the dialog had not
  // freed its font.
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HFONT>(font))) << "the font outlived its dialog";
}

}  // namespace
