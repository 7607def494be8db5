/*
 * Covers the primary screen with a translucent black window and runs the wizard from inside its
 * own modal loop. Control passes through three messages: the first show starts a timer, its tick
 * posts kRunWizardMessage, and that handler calls the controller and then ends the dialog.
 * started_ and startTimer_ together keep this chain from starting twice.
 */
#include "pages/tile/CLogonUIMFC_VistaBackground.h"

#include "controller/LogonAppController.h"
#include "dialogs/OpenDialogStack.h"
#include "dialogs/PageMessages.h"
#include "pages/tile/TileMessages.h"
#include "platform/WinUserLayered.h"

namespace zandrel {

namespace {

constexpr BYTE kBackgroundAlpha = 150;

}  // namespace

BEGIN_MESSAGE_MAP(CLogonUIMFC_VistaBackground, CDialog)
ON_WM_PAINT()
ON_WM_SHOWWINDOW()
ON_WM_TIMER()
ON_MESSAGE(kRunWizardMessage, OnRunWizard)
END_MESSAGE_MAP()

CLogonUIMFC_VistaBackground::CLogonUIMFC_VistaBackground(std::int32_t wizardType,
                                                         LogonAppController* controller)
    : CDialog(kTileTemplate, open_dialogs::Newest()),
      wizardType_(wizardType),
      controller_(controller) {}

BOOL CLogonUIMFC_VistaBackground::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 GetSystemMetrics(SM_CYSCREEN), 0);
  // At 150 of 255 the black covers about 59 percent, so what lies behind stays faintly visible.
  SetLayeredWindowAttributes(m_hWnd, 0, kBackgroundAlpha, LWA_ALPHA);
  return TRUE;
}

void CLogonUIMFC_VistaBackground::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  FillRect(dc.m_hDC, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The wizard waits until the dimmed screen is up, so that its first page
// opens over it rather than over the bare logon screen.
void CLogonUIMFC_VistaBackground::OnShowWindow(BOOL show, UINT) {
  Default();
  // A later show finds either the timer pending or started_ set, and starts nothing.
  if (show && !started_ && startTimer_ == 0) {
    startTimer_ = SetTimer(kBackgroundStartTimer, kBackgroundStartDelayMs);
  }
}

void CLogonUIMFC_VistaBackground::OnTimer(UINT_PTR id) {
  if (id != kBackgroundStartTimer || started_ || startTimer_ == 0) {
    Default();
    return;
  }
  // Set before the timer is cleared, so that no show can start the timer again.
  started_ = true;
  // Posted rather than called, so the timer is stopped and this handler has returned before the
  // wizard begins.
  PostMessage(kRunWizardMessage);
  KillTimer(startTimer_);
  startTimer_ = 0;
}

LRESULT CLogonUIMFC_VistaBackground::OnRunWizard(WPARAM, LPARAM) {
  controller_->VistaLogonMain_OnWizard(wizardType_);
  // Reached only after the wizard call returns, so the background stays up behind its pages.
  EndDialog(kExitResult);
  return 1;
}

}  // namespace zandrel
