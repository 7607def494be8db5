#include "pages/xpwrap/CLogonUIMFC_XPLogonWrap.h"

#include "controller/LogonAppController.h"
#include "dialogs/PageTrace.h"
#include "pages/xpwrap/InteractiveAccounts.h"
#include "pages/xpwrap/WrapLayout.h"
#include "pages/xpwrap/XPWrapMessages.h"
#include "platform/GdiRegions.h"
#include "platform/WinUserLayered.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {

namespace {

// The colour the window's background would show through as; the region
// already hides everything but the button and the list.
constexpr COLORREF kColourKey = RGB(0, 0, 1);

// Posted to itself by the window's initialisation.
constexpr UINT kWindowMadeMessage = WM_APP + 1;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLogonUIMFC_XPLogonWrap, CDialog)
ON_WM_CLOSE()
ON_WM_TIMER()
ON_BN_CLICKED(kDropDownButton, OnDropDown)
ON_CONTROL(LBN_SELCHANGE, kAccountList, OnSelectionChanged)
ON_MESSAGE(kXPWrapGeometryMessage, OnGeometryChanged)
ON_MESSAGE(kXPWrapHideMessage, OnHideWrap)
ON_MESSAGE(kWindowMadeMessage, OnWindowMade)
ON_MESSAGE(kXPWrapCloseMessage, OnCloseWrap)
ON_MESSAGE(kXPWrapDialogActivatedMessage, OnDialogActivated)
END_MESSAGE_MAP()

CLogonUIMFC_XPLogonWrap::CLogonUIMFC_XPLogonWrap(LogonAppController* controller)
    : CDialog(kXPWrapTemplate, nullptr), controller_(controller) {}

BOOL CLogonUIMFC_XPLogonWrap::OnInitDialog() try {
  CDialog::OnInitDialog();
  dropDown_.SetStyle(GlobalStyleProvider().GetWrapCheckBoxStyle());
  dropDown_.SubclassDlgItem(kDropDownButton, this);
  list_.SubclassDlgItem(kAccountList, this);

  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 1, 1, 0);
  SetLayeredWindowAttributes(m_hWnd, kColourKey, 0, LWA_COLORKEY);
  listShown_ = true;
  dialogRect_ = fieldRect_ = listRect_ = RECT{};
  dropDown_.SetCheck(BST_UNCHECKED);
  list_.SetWrapWindow(this);
  ShowWindow(SW_HIDE);
  // A modal dialog is shown once its initialisation returns, which would
  // undo the hide above and leave a topmost pixel in the screen's corner
  // until msgina's dialog settles. The window is hidden again, and only
  // then named in the record, by a message posted here: msgina's dialog
  // (held until the record names the window) never finds it shown before
  // it settled, and its geometry messages come after the hide.
  PostMessage(kWindowMadeMessage);
  accounts_ = GetInteractiveAccounts();
  for (const LogonAccount& account : accounts_) list_.AddString(account.displayName.c_str());
  return TRUE;
} LOGONUI_PAGE_TRACE("XPLogonWrap")

void CLogonUIMFC_XPLogonWrap::OnListClicked() {
  if (IsRectEmpty(&listRect_) || !ButtonDown()) return;
  StopCloseTimer();
  CloseList();
}

// A close that the wrap thread did not ask for is dropped; one it asked for
// becomes Cancel, which is ignored as well: only the close-wrap message
// ends the window.
void CLogonUIMFC_XPLogonWrap::OnClose() {
  if (controller_->IsStopOrWrapStopRequested()) Default();
}

void CLogonUIMFC_XPLogonWrap::OnTimer(UINT_PTR id) {
  if (id != kXPWrapCloseTimer || closeTimer_ == 0) {
    Default();
    return;
  }
  StopCloseTimer();
  if (ButtonDown()) CloseList();
}

void CLogonUIMFC_XPLogonWrap::OnDropDown() { LayOut(); }

void CLogonUIMFC_XPLogonWrap::OnSelectionChanged() try {
  UpdateData(TRUE);
  const int index = list_.GetCurSel();
  if (index < 0 || static_cast<std::size_t>(index) >= accounts_.size()) return;
  controller_->SetXPUserName(accounts_[static_cast<std::size_t>(index)].userName);
  StopCloseTimer();
  closeTimer_ = SetTimer(kXPWrapCloseTimer, kXPWrapCloseDelayMs);
} LOGONUI_PAGE_TRACE("XPLogonWrap")

LRESULT CLogonUIMFC_XPLogonWrap::OnGeometryChanged(WPARAM, LPARAM) {
  // Until msgina's dialog has settled its geometry is not yet its own.
  if (controller_->GetUILoopState() == kXPLogonDialogSettled) {
    LayOut();
    ShowWindow(SW_SHOW);
  }
  return 1;
}

LRESULT CLogonUIMFC_XPLogonWrap::OnHideWrap(WPARAM, LPARAM) {
  ShowWindow(SW_HIDE);
  return 1;
}

// Tells msgina's dialog and the wrap thread that the window exists.
LRESULT CLogonUIMFC_XPLogonWrap::OnWindowMade(WPARAM, LPARAM) {
  ShowWindow(SW_HIDE);
  const HWND self = m_hWnd;
  HWND dialog = nullptr;
  controller_->UpdateXPWrapRecord([self, &dialog](XPWrapRecord& record) {
    record.wrapWindow = self;
    dialog = record.msginaDialog;
  });
  // A window made again finds msgina's dialog in the record, which tells it
  // nothing new once it has settled: the window lays itself over it as the
  // dialog's geometry message would.
  if (::IsWindow(dialog)) PostMessage(kXPWrapGeometryMessage);
  return 1;
}

LRESULT CLogonUIMFC_XPLogonWrap::OnCloseWrap(WPARAM, LPARAM) {
  EndDialog(0);
  return 1;
}

LRESULT CLogonUIMFC_XPLogonWrap::OnDialogActivated(WPARAM, LPARAM) {
  if (IsWindowVisible() && ButtonDown()) CloseList();
  return 1;
}

void CLogonUIMFC_XPLogonWrap::LayOut() try {
  const XPWrapRecord record = controller_->GetXPWrapRecord();
  if (!SameRect(record.msginaDialogRect, dialogRect_)) {
    dialogRect_ = record.msginaDialogRect;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, dialogRect_.left, dialogRect_.top,
                   dialogRect_.right - dialogRect_.left, dialogRect_.bottom - dialogRect_.top, 0);
  }
  RECT field = record.userNameRect;
  ScreenToClient(&field);
  const bool open = ButtonDown();
  const bool fieldMoved = !SameRect(field, fieldRect_);
  if (open == listShown_ && !fieldMoved) return;

  const WrapLayout layout = LayOutWrap(field, dialogRect_.bottom - dialogRect_.top);
  const HRGN region = CreateRectRgnIndirect(&layout.button);
  if (open) {
    list_.MoveWindow(layout.list);
    const HRGN listArea = CreateRectRgnIndirect(&layout.listArea);
    CombineRgn(region, region, listArea, RGN_OR);
    DeleteObject(listArea);
    list_.ShowWindow(SW_SHOW);
    list_.GetWindowRect(&listRect_);
    ScreenToClient(&listRect_);
  } else {
    listRect_ = RECT{};
    list_.ShowWindow(SW_HIDE);
  }
  SetWindowRgn(m_hWnd, region, TRUE);
  if (fieldMoved) dropDown_.MoveWindow(layout.button);
  fieldRect_ = field;
  listShown_ = open;
} LOGONUI_PAGE_TRACE("XPLogonWrap")

void CLogonUIMFC_XPLogonWrap::CloseList() {
  dropDown_.SetCheck(BST_UNCHECKED);
  LayOut();
}

void CLogonUIMFC_XPLogonWrap::StopCloseTimer() {
  if (closeTimer_ != 0) KillTimer(closeTimer_);
  closeTimer_ = 0;
}

bool CLogonUIMFC_XPLogonWrap::ButtonDown() const { return dropDown_.GetCheck() == BST_CHECKED; }

}  // namespace zandrel
