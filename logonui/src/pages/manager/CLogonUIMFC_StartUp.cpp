/*
 * Puts the stored "do not show" answer into a check box when the page opens and takes it back when
 * the window is destroyed. The block behind data_ belongs to the caller and must outlive the
 * window, since OnDestroy writes to it.
 */
#include "pages/manager/CLogonUIMFC_StartUp.h"

#include "messages/ResourceStrings.h"
#include "pages/manager/ButtonChecks.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {
namespace {

constexpr UINT kStartUpTemplate = 229;
constexpr int kDoNotShowBox = 1064;
constexpr unsigned kStartUpWelcomeText = 211;
constexpr unsigned kStartUpTitle = 210;

}  // namespace

BEGIN_MESSAGE_MAP(CLogonUIMFC_StartUp, CLogonUIMFC_Wizard)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CLogonUIMFC_StartUp::CLogonUIMFC_StartUp(StartUpData* data, LogonAppController* controller)
    : LogonUIPage(controller, kStartUpTemplate), data_(data) {}

BOOL CLogonUIMFC_StartUp::OnInitDialog() {
  CLogonUIMFC_Wizard::OnInitDialog();
  mainText_.SetWindowText(LoadResourceString(kStartUpWelcomeText).c_str());
  SetWindowText(LoadResourceString(kStartUpTitle).c_str());
  StyleProvider& styles = GlobalStyleProvider();
  backButton_.SetStyle(styles.GetCommandButtonStyle());
  nextButton_.SetStyle(styles.GetCommandButtonStyle());
  doNotShow_.SetStyle(styles.GetCheckBoxStyle());
  doNotShow_.SubclassDlgItem(kDoNotShowBox, this);
  // Any nonzero value ticks the box, but OnDestroy writes back only 0 or 1, so a stored 5 returns
  // as 1.
  SetChecked(doNotShow_, data_->doNotShowAgain != 0);
  return TRUE;
}

// Whatever ended the page ("No", Escape and Close included), the box's state
// is the user's answer.
void CLogonUIMFC_StartUp::OnDestroy() {
  // The box is a child window and still exists while its parent handles WM_DESTROY.
  data_->doNotShowAgain = IsChecked(doNotShow_) ? 1 : 0;
  Default();
}

}  // namespace zandrel
