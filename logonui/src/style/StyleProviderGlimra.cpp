/*
 * Supplies the looks of the user interface from constants compiled in here and bitmaps in the
 * module's resources. Most getters only choose a row of constants, and a Make helper turns it into
 * a filled record with its own fonts and bitmaps. Fields that a helper does not set keep the
 * defaults of the record type. Records share no handles, so one can be dropped while another is
 * still drawing. The only state held between calls is the cached answer of IsUserDesktop, which
 * decides whether a wizard can be moved.
 */
#include "style/StyleProviderGlimra.h"

#include <string>
#include <string_view>

#include "platform/GdiText.h"
#include "platform/WinUser.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/security/WinSID.h"

namespace zandrel {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDarkBlue = RGB(44, 44, 88);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kLightGrey = RGB(210, 210, 210);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// DrawText honours DT_VCENTER only together with DT_SINGLELINE, so the two flags must stay
// together.
constexpr std::int32_t kCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
// DT_WORDBREAK wraps at word ends, and DT_EDITCONTROL keeps a last line that is only partly
// visible from being drawn.
constexpr std::int32_t kTextBlock = DT_EDITCONTROL | DT_WORDBREAK;
// Title fonts lean by this orientation on the wizard and tile skins.
constexpr int kTitleTilt = 300;

// A plain description of a font. It holds no GDI handle, so the constants below cost nothing until
// Make creates a font from them.
struct Font {
  const wchar_t* face;
  int height;
  int weight;
  bool italic;
};

constexpr Font kTextFont{L"Arial", 16, FW_BOLD, false};
constexpr Font kLabelFont{L"Arial", 16, FW_NORMAL, false};
constexpr Font kLongTextFont{L"Calibri", 20, FW_NORMAL, true};

// Creates a new GDI font on every call; the caller's record becomes its owner.
StyleFont Make(const Font& font, int orientation = 0) {
  return StyleFont(font.height, font.weight, font.italic, orientation, font.face);
}

// Selects how MakeDialog computes titleRect, which depends on the client width and so cannot be
// stored in a constant row.
enum class TitleBand { kBelowEdges, kNone, kHover };

// What differs between the dialog skins. The rows below are positional initialisers, so a new
// field must be added to each of them in the same place.
struct DialogRow {
  TitleBand band;
  int titleOrientation;
  int background;
  std::int32_t sizeToBackground;
  ShadowParameters shadow;
};

// With enable at 0 the remaining values only repeat the defaults of ShadowParameters.
constexpr ShadowParameters kNoShadow{0, 0, 5, 150, 5, 5, kBlack};
// Size 0 and sharpness 0 give no spread and no soft edge; the shadow shows through its offset of 7
// pixels right and down.
constexpr ShadowParameters kHardShadow{1, 0, 0, 70, 7, 7, kDarkBlue};
// Without an offset and with a size of 20, this surrounds the dialog evenly with white instead of
// falling to one side.
constexpr ShadowParameters kGlow{1, 20, 20, 200, 0, 0, kWhite};

constexpr DialogRow kDialog{TitleBand::kBelowEdges, 0, 133, 0, kNoShadow};
constexpr DialogRow kWizard{TitleBand::kBelowEdges, kTitleTilt, 133, 0, kHardShadow};
constexpr DialogRow kCapture{TitleBand::kBelowEdges, 0, 160, 1, kHardShadow};
constexpr DialogRow kTile{TitleBand::kNone, kTitleTilt, 184, 1, kGlow};
constexpr DialogRow kTileHover{TitleBand::kHover, kTitleTilt, 190, 1, kHardShadow};

// The title band is measured from the client area at the time of the call, so a window that is
// resized later needs a new record. The movable flag is a parameter and not part of the row,
// because the wizard's value is known only at run time.
std::shared_ptr<DialogStyleStruct> MakeDialog(HWND window, const DialogRow& row,
                                              std::int32_t movable) {
  RECT client{};
  GetClientRect(window, &client);
  auto style = std::make_shared<DialogStyleStruct>();
  switch (row.band) {
    case TitleBand::kBelowEdges:
      // Inset by 10 pixels on both sides: a client area 400 wide gives {10, 0, 390, 47}.
      style->titleRect = {10, 0, client.right - client.left - 10, 47};
      break;
    // titleRect stays all zero, which leaves no area for a title.
    case TitleBand::kNone:
      break;
    case TitleBand::kHover:
      // Runs the full width without an inset: a client area 400 wide gives {0, 0, 400, 39}.
      style->titleRect = {client.left, 0, client.right, 39};
      break;
  }
  style->titleFont = Make({L"Arial", 18, FW_BOLD, true}, row.titleOrientation);
  style->titleFormat = kCentredLine;
  style->titleColor = kWhite;
  style->titleShadowOffset = 2;
  style->titleShadowColor = kBlack;
  // The temporary's handle is moved into the record, so the bitmap is loaded once and deleted with
  // the record.
  style->background = StyleBitmap(row.background);
  style->sizeToBackground = row.sizeToBackground;
  style->shadow = row.shadow;
  style->movable = movable;
  return style;
}

// Serves the drop-down list as well, because DropDownListBoxStyleStruct is an alias of the edit
// box record. A field added for one appears in both.
std::shared_ptr<EditBoxStyleStruct> MakeEditBox(const wchar_t* face) {
  auto style = std::make_shared<EditBoxStyleStruct>();
  style->font = Make({face, 16, FW_BOLD, false});
  style->backColor = kWhite;
  style->textColor = kDarkBlue;
  style->highlightTextColor = kRed;
  style->disabledTextColor = kLightGrey;
  return style;
}

// shadowOffset is left at 0, so the shadow colour set here has no visible effect until an offset
// is given too.
StaticBoxStyle MakeStatic(std::int32_t textFormat, const Font& font) {
  auto style = std::make_shared<StaticBoxStyleStruct>();
  style->textFormat = textFormat;
  style->font = Make(font);
  style->textColor = kDarkBlue;
  style->shadowColor = kDarkBlue;
  return style;
}

// Images in the order checked, unchecked, checked disabled, unchecked
// disabled; all zero for a caption without images.
struct StateImages {
  int checked, unchecked, checkedDisabled, uncheckedDisabled;
};

// The one margin goes to the left and top; right and bottom stay 0. Each image is loaded
// separately even when a number occurs twice, so that every StyleBitmap has its own handle to
// delete.
StateButtonStyle MakeStateButton(std::int32_t textFormat, int margin, const StateImages& images) {
  auto style = std::make_shared<StateButtonStyleStruct>();
  style->textFormat = textFormat;
  style->font = Make(kTextFont);
  style->imageKeyColor = kWhite;
  style->textColor = kDarkBlue;
  style->highlightTextColor = kRed;
  style->disabledTextColor = kLightGrey;
  style->textLayout = 4;
  style->marginLeft = margin;
  style->marginTop = margin;
  style->checkedImage = StyleBitmap(images.checked);
  style->uncheckedImage = StyleBitmap(images.unchecked);
  style->checkedDisabledImage = StyleBitmap(images.checkedDisabled);
  style->uncheckedDisabledImage = StyleBitmap(images.uncheckedDisabled);
  return style;
}

// DT_CENTER and DT_BOTTOM are bits 1 and 8, which in a state button also place the image, so
// changing them moves more than the caption.
constexpr std::int32_t kLevelFormat = kTextBlock | DT_BOTTOM | DT_CENTER;

struct CmdImages {
  int normal, hot, pressed, disabled;
};

// The default colours suit the light button images; a caller with a dark background passes both.
// The text offsets for hot and pressed stay 0, so the caption does not shift in those states.
CmdButtonStyle MakeCmdButton(const CmdImages& images, COLORREF backColor = kWhite,
                             COLORREF textColor = kDarkBlue) {
  auto style = std::make_shared<CmdButtonStyleStruct>();
  style->textFormat = kCentredLine;
  style->font = Make(kTextFont);
  style->backColor = backColor;
  style->textColor = textColor;
  style->highlightTextColor = kRed;
  style->disabledTextColor = kLightGrey;
  style->normalImage = StyleBitmap(images.normal);
  style->hotImage = StyleBitmap(images.hot);
  style->pressedImage = StyleBitmap(images.pressed);
  style->disabledImage = StyleBitmap(images.disabled);
  return style;
}

// substr shortens the count to what the text has, so a text shorter than the prefix compares
// unequal and does not throw.
bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

DialogStyle StyleProviderGlimra::GetDialogStyle(HWND window) try {
  return MakeDialog(window, kDialog, 1);
} ZANDREL_CATCH_ALL_TRACE

EditBoxStyle StyleProviderGlimra::GetEditBoxStyle() try {
  return MakeEditBox(L"Arial");
} ZANDREL_CATCH_ALL_TRACE

EditBoxStyle StyleProviderGlimra::GetFixedFontEditBoxStyle() try {
  return MakeEditBox(L"Courier");
} ZANDREL_CATCH_ALL_TRACE

EditBoxStyle StyleProviderGlimra::GetSecondEditBoxStyle() try {
  return MakeEditBox(L"Arial");
} ZANDREL_CATCH_ALL_TRACE

DropDownListBoxStyle StyleProviderGlimra::GetDropDownListBoxStyle() try {
  return MakeEditBox(L"Arial");
} ZANDREL_CATCH_ALL_TRACE

ListBoxStyle StyleProviderGlimra::GetListBoxStyle() try {
  // Filled in place, as no other getter builds this record type.
  auto style = std::make_shared<ListBoxStyleStruct>();
  style->font = Make(kTextFont);
  style->textFormat = DT_VCENTER | DT_SINGLELINE;
  style->backColor = kWhite;
  style->textColor = kDarkBlue;
  style->highlightTextColor = kRed;
  style->disabledTextColor = kLightGrey;
  return style;
} ZANDREL_CATCH_ALL_TRACE

StaticBoxStyle StyleProviderGlimra::GetBoldLabelStyle() try {
  return MakeStatic(DT_VCENTER | DT_SINGLELINE, kTextFont);
} ZANDREL_CATCH_ALL_TRACE

StaticBoxStyle StyleProviderGlimra::GetRightLabelStyle() try {
  return MakeStatic(DT_RIGHT | DT_VCENTER | DT_SINGLELINE, kLabelFont);
} ZANDREL_CATCH_ALL_TRACE

StaticBoxStyle StyleProviderGlimra::GetCenteredLabelStyle() try {
  return MakeStatic(kCentredLine, kLabelFont);
} ZANDREL_CATCH_ALL_TRACE

StaticBoxStyle StyleProviderGlimra::GetTextBlockStyle() try {
  return MakeStatic(kTextBlock | DT_VCENTER, kLabelFont);
} ZANDREL_CATCH_ALL_TRACE

StateButtonStyle StyleProviderGlimra::GetOptionButtonStyle() try {
  return MakeStateButton(kTextBlock, 5, {147, 149, 148, 150});
} ZANDREL_CATCH_ALL_TRACE

StateButtonStyle StyleProviderGlimra::GetLevelFirstButtonStyle() try {
  // The disabled images repeat the enabled ones, so only the caption's colour sets a disabled
  // button apart. The same holds for the other level buttons and the wrap check box.
  return MakeStateButton(kLevelFormat, 0, {232, 233, 232, 233});
} ZANDREL_CATCH_ALL_TRACE

StateButtonStyle StyleProviderGlimra::GetLevelMiddleButtonStyle() try {
  return MakeStateButton(kLevelFormat, 0, {230, 231, 230, 231});
} ZANDREL_CATCH_ALL_TRACE

StateButtonStyle StyleProviderGlimra::GetLevelLastButtonStyle() try {
  return MakeStateButton(kLevelFormat, 0, {234, 235, 234, 235});
} ZANDREL_CATCH_ALL_TRACE

StateButtonStyle StyleProviderGlimra::GetCheckBoxStyle() try {
  return MakeStateButton(kTextBlock, 5, {151, 153, 152, 154});
} ZANDREL_CATCH_ALL_TRACE

StateButtonStyle StyleProviderGlimra::GetWrapCheckBoxStyle() try {
  return MakeStateButton(kTextBlock, 5, {239, 240, 239, 240});
} ZANDREL_CATCH_ALL_TRACE

CmdButtonStyle StyleProviderGlimra::GetCommandButtonStyle() try {
  return MakeCmdButton({126, 127, 125, 157});
} ZANDREL_CATCH_ALL_TRACE

CmdButtonStyle StyleProviderGlimra::GetHelpButtonStyle() try {
  // Only the hot state has an image of its own; pressed and disabled show the normal one.
  return MakeCmdButton({213, 216, 213, 213});
} ZANDREL_CATCH_ALL_TRACE

DialogStyle StyleProviderGlimra::GetWizardStyle(HWND window) try {
  // The one style that depends on the user: the wizard is movable on a user's desktop and fixed on
  // the secure one.
  return MakeDialog(window, kWizard, IsUserDesktop() ? 1 : 0);
} ZANDREL_CATCH_ALL_TRACE

StaticBoxStyle StyleProviderGlimra::GetWizardTextStyle() try {
  return MakeStatic(kTextBlock | DT_CENTER, kLongTextFont);
} ZANDREL_CATCH_ALL_TRACE

CmdButtonStyle StyleProviderGlimra::GetBackButtonStyle() try {
  return MakeCmdButton({140, 141, 139, 155});
} ZANDREL_CATCH_ALL_TRACE

CmdButtonStyle StyleProviderGlimra::GetNextButtonStyle() try {
  return MakeCmdButton({143, 144, 142, 156});
} ZANDREL_CATCH_ALL_TRACE

StaticBoxStyle StyleProviderGlimra::GetMessageTextStyle() try {
  return MakeStatic(kTextBlock, kLongTextFont);
} ZANDREL_CATCH_ALL_TRACE

DialogStyle StyleProviderGlimra::GetCaptureDialogStyle(HWND window) try {
  return MakeDialog(window, kCapture, 1);
} ZANDREL_CATCH_ALL_TRACE

CmdButtonStyle StyleProviderGlimra::GetStartButtonStyle() try {
  // Shares the hot, pressed and disabled images with the command button; only the normal image and
  // the colours differ.
  return MakeCmdButton({203, 127, 125, 157}, kDarkBlue, kGreen);
} ZANDREL_CATCH_ALL_TRACE

CmdButtonStyle StyleProviderGlimra::GetManageButtonStyle() try {
  return MakeCmdButton({170, 171, 169, 168});
} ZANDREL_CATCH_ALL_TRACE

DialogStyle StyleProviderGlimra::GetTileStyle(HWND window) try {
  return MakeDialog(window, kTile, 1);
} ZANDREL_CATCH_ALL_TRACE

// The hovered tile stays in place when its title band is clicked.
DialogStyle StyleProviderGlimra::GetTileHoverStyle(HWND window) try {
  return MakeDialog(window, kTileHover, 0);
} ZANDREL_CATCH_ALL_TRACE

CmdButtonStyle StyleProviderGlimra::GetTileButtonStyle() try {
  return MakeCmdButton({207, 208, 206, 205});
} ZANDREL_CATCH_ALL_TRACE

StateButtonStyle StyleProviderGlimra::GetTopicButtonStyle() try {
  // Number 0 loads nothing, so all four images stay empty and the button consists of its caption.
  return MakeStateButton(kTextBlock, 5, {0, 0, 0, 0});
} ZANDREL_CATCH_ALL_TRACE

bool StyleProviderGlimra::IsUserDesktop() try {
  if (!userDesktopKnown_) {
    // The local system, the local service and the local authorities own the
    // secure desktop; every other user runs on a desktop of their own.
    const std::wstring user = WinSID::GetLoggedOnUser().StrSid();
    // These are prefix tests, so S-1-2 covers every SID of that authority, such as S-1-2-0. An
    // ordinary account such as S-1-5-21-… matches none of them and gives true.
    userDesktop_ = !StartsWith(user, L"S-1-5-18") && !StartsWith(user, L"S-1-5-19") &&
                   !StartsWith(user, L"S-1-2");
    // Set last, so that an exception from the SID query leaves the answer unknown and the next
    // call asks again.
    userDesktopKnown_ = true;
  }
  return userDesktop_;
} ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
