#include "pages/manager/CLogonUIMFC_ProfileMgr_SelectAccount.h"

#include "dialogs/PageMessages.h"
#include "messages/ResourceStrings.h"
#include "pages/manager/AccountCombo.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {
namespace {

constexpr UINT kTemplate = 164;
constexpr int kAccountLabel = 1005;
constexpr int kPasswordLabel = 1006;
constexpr int kAccountList = 1007;
constexpr int kPasswordEdit = 1008;
constexpr unsigned kChooseText = 164;
constexpr unsigned kTitle = 165;

}  // namespace

BEGIN_MESSAGE_MAP(CLogonUIMFC_ProfileMgr_SelectAccount, CLogonUIMFC_Wizard)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CLogonUIMFC_ProfileMgr_SelectAccount::CLogonUIMFC_ProfileMgr_SelectAccount(
    ProfileMgrSelectAccountData* data, LogonAppController* controller)
    : LogonUIPage(controller, kTemplate), data_(data) {
  SetHelpKey("LogonHelp_SelectAccountProfile");
}

BOOL CLogonUIMFC_ProfileMgr_SelectAccount::OnInitDialog() {
  CLogonUIMFC_Wizard::OnInitDialog();
  StyleProvider& styles = GlobalStyleProvider();
  accounts_.SetStyle(styles.GetDropDownListBoxStyle());
  password_.SetStyle(styles.GetEditBoxStyle());
  accountLabel_.SetStyle(styles.GetRightLabelStyle());
  passwordLabel_.SetStyle(styles.GetRightLabelStyle());
  helpButton_.SetStyle(styles.GetHelpButtonStyle());
  accounts_.SubclassDlgItem(kAccountList, this);
  password_.SubclassDlgItem(kPasswordEdit, this);
  accountLabel_.SubclassDlgItem(kAccountLabel, this);
  passwordLabel_.SubclassDlgItem(kPasswordLabel, this);
  helpButton_.SubclassDlgItem(kHelpButton, this);
  mainText_.SetWindowText(LoadResourceString(kChooseText).c_str());
  SetWindowText(LoadResourceString(kTitle).c_str());
  FillAccountCombo(accounts_, data_->accounts, data_->selected);
  password_.SetWindowText(data_->password.text.c_str());
  return TRUE;
}

void CLogonUIMFC_ProfileMgr_SelectAccount::OnDestroy() {
  data_->selected = accounts_.GetCurSel();
  data_->password = password_.SecuredText();
  Default();
}

}  // namespace zandrel
