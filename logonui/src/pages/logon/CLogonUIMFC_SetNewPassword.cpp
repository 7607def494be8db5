/*
 * Shows the display name of an account and an edit box that starts with the password from the
 * credentials. The same credentials object takes the edited password back, so it has to outlive
 * the window. The write-back hangs on the destruction of the window rather than on a button, which
 * spares the buttons any code of their own here.
 */
#include "pages/logon/CLogonUIMFC_SetNewPassword.h"

#include <boost/format.hpp>

#include "messages/ResourceStrings.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {
namespace {

constexpr UINT kNewPasswordTemplate = 144;
constexpr int kUserLabel = 1005;
constexpr int kPasswordLabel = 1006;
constexpr int kPasswordEdit = 1008;
constexpr int kAccountName = 1020;
constexpr unsigned kChangedText = 144;
constexpr unsigned kNewPasswordTitle = 143;

}  // namespace

BEGIN_MESSAGE_MAP(CLogonUIMFC_SetNewPassword, CLogonUIMFC_Wizard)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CLogonUIMFC_SetNewPassword::CLogonUIMFC_SetNewPassword(LogonCredentials* credentials,
                                                       LogonAppController* controller)
    : LogonUIPage(controller, kNewPasswordTemplate), credentials_(credentials) {}

BOOL CLogonUIMFC_SetNewPassword::OnInitDialog() {
  CLogonUIMFC_Wizard::OnInitDialog();
  StyleProvider& styles = GlobalStyleProvider();
  password_.SetStyle(styles.GetEditBoxStyle());
  accountName_.SetStyle(styles.GetBoldLabelStyle());
  userLabel_.SetStyle(styles.GetRightLabelStyle());
  passwordLabel_.SetStyle(styles.GetRightLabelStyle());
  backButton_.SetStyle(styles.GetCommandButtonStyle());
  nextButton_.SetStyle(styles.GetCommandButtonStyle());
  password_.SubclassDlgItem(kPasswordEdit, this);
  accountName_.SubclassDlgItem(kAccountName, this);
  userLabel_.SubclassDlgItem(kUserLabel, this);
  passwordLabel_.SubclassDlgItem(kPasswordLabel, this);
  // The text names no account although the display name is passed to it.
  mainText_.SetWindowText(
      boost::str(MakeFormat(kChangedText) % credentials_->displayName).c_str());
  SetWindowText(LoadResourceString(kNewPasswordTitle).c_str());
  accountName_.SetWindowText(credentials_->displayName.c_str());
  // Loading the old password means that a page left untouched writes the same text back instead of
  // clearing it.
  password_.SetWindowText(credentials_->password.text.c_str());
  return TRUE;
}

void CLogonUIMFC_SetNewPassword::OnDestroy() {
  // WM_DESTROY reaches a dialog before its child windows are destroyed, so the edit box can still
  // be read here.
  credentials_->password = password_.SecuredText();
  Default();
}

}  // namespace zandrel
