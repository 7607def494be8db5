/*
 * Runs a skinned dialog from window creation to its end code. WM_CREATE settles the style,
 * OnInitDialog applies the shadow and the skin's size and starts the stop timer, and a change of
 * size or style rebuilds the cached skin that painting and the transparent children draw from. The
 * style has to be set before OnInitDialog, which reads it untested. The constructor asks for its
 * parent before this dialog's own stack entry exists, so a dialog does not become its own parent.
 */
#include "dialogs/CLogonUIMFC_Dialog.h"

#include <iterator>
#include <string_view>

#include "controller/LogonAppController.h"
#include "controls/CTransparentHelper.h"
#include "controls/StyledDrawing.h"
#include "controls/TransparencyMessages.h"
#include "dialogs/DialogTitle.h"
#include "dialogs/OpenDialogStack.h"
#include "dialogs/PageMessages.h"
#include "dialogs/PageTrace.h"
#include "platform/mfc/ModuleState.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {

BEGIN_MESSAGE_MAP(CLogonUIMFC_Dialog, CDialog)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
ON_MESSAGE(kPaintBackgroundMessage, OnPaintBackground)
ON_MESSAGE(kShadowOnMessage, OnShadowOn)
ON_MESSAGE(kBackgroundChangedMessage, OnBackgroundChanged)
ON_COMMAND(kHelpCommand, OnHelp)
ON_COMMAND(kHelpButton, OnHelp)
END_MESSAGE_MAP()

CLogonUIMFC_Dialog::CLogonUIMFC_Dialog(LogonAppController* controller, UINT templateId)
    : CDialog(templateId, open_dialogs::Newest()), controller_(controller) {}

void CLogonUIMFC_Dialog::Close() {
  if (m_hWnd != nullptr) EndDialog(kExitResult);
}

void CLogonUIMFC_Dialog::Hide() {
  if (m_hWnd != nullptr) ShowWindow(SW_HIDE);
}

void CLogonUIMFC_Dialog::Show() {
  if (m_hWnd != nullptr) ShowWindow(SW_SHOW);
}

HWND CLogonUIMFC_Dialog::GetHandle() { return m_hWnd; }

std::int32_t CLogonUIMFC_Dialog::RunModal() {
  // Dialog results and page codes are different numbers: IDOK is 1 but comes back as 3. Both
  // kExitResult (8) and the -1 of a dialog that could not be created take the default branch.
  switch (DoModal()) {
    case IDOK:
      return kPageOK;
    case IDCANCEL:
      return kPageBack;
    default:
      return kPageExit;
  }
}

void CLogonUIMFC_Dialog::ApplyStyle(DialogStyle style) {
  style_ = std::move(style);
  // Before the window exists the style is only kept; OnCreate then finds it set and leaves it
  // alone.
  if (m_hWnd == nullptr) return;
  shadow_.Apply(m_hWnd, style_->shadow);
  PostMessage(kBackgroundChangedMessage);
}

void CLogonUIMFC_Dialog::EnableControl(int id) {
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, TRUE);
}

void CLogonUIMFC_Dialog::DisableControl(int id) {
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, FALSE);
}

void CLogonUIMFC_Dialog::HideControl(int id) {
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, SW_HIDE);
}

int CLogonUIMFC_Dialog::OnCreate(CREATESTRUCTW*) {
  // Looks the layered-window update up once; later calls return at once.
  CShadowHelper::Initialize(AfxGetInstanceHandle());
  // A style from a derived class or an earlier ApplyStyle wins over the provider's.
  if (!style_) style_ = GlobalStyleProvider().GetDialogStyle(m_hWnd);
  return static_cast<int>(Default());
}

BOOL CLogonUIMFC_Dialog::OnInitDialog() {
  CDialog::OnInitDialog();
  shadow_.Create(m_hWnd, style_->shadow);
  // When this changes the window's size, WM_SIZE reaches OnSize, which fills the cache at the new
  // size.
  if (style_->sizeToBackground != 0) {
    const SIZE skin = BitmapSize(style_->background.Get());
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, skin.cx, skin.cy, SWP_NOMOVE | SWP_NOREDRAW);
  }
  if (style_->shadow.enable != 0) PostMessage(kShadowOnMessage);
  stopTimer_ = SetTimer(kStopPollTimer, kStopPollPeriodMs);
  return TRUE;
}

// The cached skin and the title: one copy and the text, never a stretch.
void CLogonUIMFC_Dialog::OnPaint() {
  // Without a style the default procedure handles the paint, and it has to do so before a CPaintDC
  // validates the update region.
  if (!style_) {
    Default();
    return;
  }
  CPaintDC dc(this);
  background_.CopyTo(dc.m_hDC);
  // A title band holds far fewer characters than this; a paint allocates
  // nothing.
  wchar_t title[256];
  // The length excludes the terminating null, so a title longer than 255 characters is cut there.
  const int length = ::GetWindowTextW(m_hWnd, title, static_cast<int>(std::size(title)));
  DrawDialogTitle(dc.m_hDC, *style_, std::wstring_view(title, static_cast<std::size_t>(length)));
}

// The paint covers the whole client area; erasing first would only flicker.
BOOL CLogonUIMFC_Dialog::OnEraseBkgnd(CDC*) { return TRUE; }

void CLogonUIMFC_Dialog::OnSize(UINT, int, int) try {
  Default();
  if (!style_) return;
  // The cache is rebuilt before the repaint is requested, so that the paint copies the skin at its
  // new size.
  RebuildBackground();
  InvalidateRect(nullptr, FALSE);
} LOGONUI_PAGE_TRACE("Dialog")

void CLogonUIMFC_Dialog::OnLButtonDown(UINT, CPoint point) {
  // Only the height of the press counts, not the band's left and right edges. With top 0 and
  // bottom 30, y from 0 to 29 drags and 30 does not.
  if (style_ && style_->movable != 0 && point.y >= style_->titleRect.top &&
      point.y < style_->titleRect.bottom) {
    // The window manager drags a window pressed on its caption from the
    // press's screen position.
    POINT onScreen{point.x, point.y};
    ClientToScreen(&onScreen);
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(onScreen.x, onScreen.y));
  }
  Default();
}

void CLogonUIMFC_Dialog::OnTimer(UINT_PTR id) {
  // A stopTimer_ of 0 means SetTimer failed or has not run yet; such a tick, like another timer's,
  // goes to the default handling.
  if (id != kStopPollTimer || stopTimer_ == 0) {
    Default();
    return;
  }
  ApplyHandlerResult(*this, controller_->IsStopRequested() ? kPageExit : kPageStay);
}

LRESULT CLogonUIMFC_Dialog::OnPaintBackground(WPARAM controlDc, LPARAM control) {
  // The control's own DC arrives in WPARAM and its window in LPARAM; the skin comes from the
  // cache, whose DC is null until the first rebuild.
  CTransparentHelper::PaintParentBackground(reinterpret_cast<HWND>(control), background_.Dc(),
                                            reinterpret_cast<HDC>(controlDc));
  return 1;
}

LRESULT CLogonUIMFC_Dialog::OnShadowOn(WPARAM, LPARAM) {
  shadow_.Enable(m_hWnd, style_->shadow.enable != 0);
  return 1;
}

LRESULT CLogonUIMFC_Dialog::OnBackgroundChanged(WPARAM, LPARAM) {
  RebuildBackground();
  InvalidateRect(nullptr, FALSE);
  return 1;
}

void CLogonUIMFC_Dialog::OnHelp() try {
  if (helpKey_.empty()) return;
  controller_->GetLogonUIProvider()->ShowMessage(Message(std::string_view(helpKey_)),
                                                 controller_);
} LOGONUI_PAGE_TRACE("Dialog")

void CLogonUIMFC_Dialog::RebuildBackground() try {
  if (!style_) return;
  background_.Rebuild(m_hWnd, style_->background.Get());
  // The children show the skin beneath them, so their pixels are out of date as soon as the cache
  // changes.
  CTransparentHelper::InvalidateTransparentChildren(m_hWnd);
} LOGONUI_PAGE_TRACE("Dialog")

bool ApplyHandlerResult(CDialog& dialog, std::int32_t result) {
  switch (result) {
    case kPageStay:
      return false;
    case kPageExit:
      dialog.EndDialog(kExitResult);
      break;
    case kPageBack:
      dialog.EndDialog(IDCANCEL);
      break;
    case kPageOK:
      dialog.EndDialog(IDOK);
      break;
    default:
      // An unlisted number passes through unchanged: 5 ends the dialog with 5, which RunModal then
      // reports as kPageExit.
      dialog.EndDialog(result);
      break;
  }
  return true;
}

}  // namespace zandrel
