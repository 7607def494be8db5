/*
 * Gives a skinned dialog the wizard's style and its four controls, then centres it. The style is
 * chosen in WM_CREATE ahead of the base's own choice, and the controls are attached once the base
 * has initialised the dialog.
 */
#include "dialogs/CLogonUIMFC_Wizard.h"

#include "dialogs/PageMessages.h"
#include "dialogs/PageTrace.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {
namespace {

constexpr int kMainText = 1003;

}  // namespace

// OnCreate is not virtual: this map entry is what puts the wizard's version ahead of the base's.
BEGIN_MESSAGE_MAP(CLogonUIMFC_Wizard, CLogonUIMFC_Dialog)
ON_WM_CREATE()
ON_COMMAND(kExitResult, OnExit)
END_MESSAGE_MAP()

CLogonUIMFC_Wizard::CLogonUIMFC_Wizard(LogonAppController* controller, UINT templateId)
    : CLogonUIMFC_Dialog(controller, templateId) {}

std::int32_t CLogonUIMFC_Wizard::RunModal() try {
  return CLogonUIMFC_Dialog::RunModal();
} LOGONUI_PAGE_TRACE("Wizard")

int CLogonUIMFC_Wizard::OnCreate(CREATESTRUCTW* creation) {
  if (!Style()) SetStyle(GlobalStyleProvider().GetWizardStyle(m_hWnd));
  return CLogonUIMFC_Dialog::OnCreate(creation);
}

BOOL CLogonUIMFC_Wizard::OnInitDialog() {
  CLogonUIMFC_Dialog::OnInitDialog();
  StyleProvider& styles = GlobalStyleProvider();
  mainText_.SetStyle(styles.GetWizardTextStyle());
  backButton_.SetStyle(styles.GetBackButtonStyle());
  nextButton_.SetStyle(styles.GetNextButtonStyle());
  exitButton_.SetStyle(styles.GetCommandButtonStyle());
  mainText_.SubclassDlgItem(kMainText, this);
  backButton_.SubclassDlgItem(IDCANCEL, this);
  nextButton_.SubclassDlgItem(IDOK, this);
  exitButton_.SubclassDlgItem(kExitResult, this);
  // Placing comes last because the base may have resized the window to its skin.
  PlaceWindow();
  return TRUE;
}

void CLogonUIMFC_Wizard::OnExit() { EndDialog(kExitResult); }

void CLogonUIMFC_Wizard::PlaceWindow() {
  // Without a frame the client area is the whole window.
  CRect client;
  GetClientRect(&client);
  // On a 1920 by 1080 primary screen, an 800 by 600 page lands at x = 960 - 400 = 560 and y = 540
  // - 300 = 240.
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2 - client.Width() / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2 - client.Height() / 2;
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, client.Width(), client.Height(), 0);
}

}  // namespace zandrel
