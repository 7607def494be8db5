/*
 * Offers a drop-down of accounts and a password box, both loaded from the data block and written
 * back to it when the window is destroyed. Because the old selection and password are loaded
 * again, a page reopened on the same block shows what was entered before. The list of accounts
 * itself is only read.
 */
#include "pages/manager/CLogonUIMFC_ProfileMgr_SelectAccount.h"

#include "dialogs/PageMessages.h"
#include "messages/ResourceStrings.h"
#include "pages/manager/AccountCombo.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {
namespace {

constexpr UINT kProfileAccountTemplate = 164;
constexpr int kProfileAccountLabel = 1005;
constexpr int kProfilePasswordLabel = 1006;
constexpr int kProfileAccountList = 1007;
constexpr int kProfilePasswordEdit = 1008;
constexpr unsigned kProfileChooseText = 164;
constexpr unsigned kProfileAccountTitle = 165;

}  // namespace

BEGIN_MESSAGE_MAP(CLogonUIMFC_ProfileMgr_SelectAccount, CLogonUIMFC_Wizard)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CLogonUIMFC_ProfileMgr_SelectAccount::CLogonUIMFC_ProfileMgr_SelectAccount(
    ProfileMgrSelectAccountData* data, LogonAppController* controller)
    : LogonUIPage(controller, kProfileAccountTemplate), data_(data) {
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
  accounts_.SubclassDlgItem(kProfileAccountList, this);
  password_.SubclassDlgItem(kProfilePasswordEdit, this);
  accountLabel_.SubclassDlgItem(kProfileAccountLabel, this);
  passwordLabel_.SubclassDlgItem(kProfilePasswordLabel, this);
  helpButton_.SubclassDlgItem(kHelpButton, this);
  mainText_.SetWindowText(LoadResourceString(kProfileChooseText).c_str());
  SetWindowText(LoadResourceString(kProfileAccountTitle).c_str());
  // The block's index is corrected for the display only: with 2 accounts a stored 5 selects the
  // first, and the block keeps 5 until the page is destroyed.
  FillAccountCombo(accounts_, data_->accounts, data_->selected);
  password_.SetWindowText(data_->password.text.c_str());
  return TRUE;
}

void CLogonUIMFC_ProfileMgr_SelectAccount::OnDestroy() {
  // An empty drop-down gives -1, so whoever reads the block has to check the index before using it
  // on the accounts. The controls can still be read, as child windows are destroyed after their
  // parent receives this message.
  data_->selected = accounts_.GetCurSel();
  data_->password = password_.SecuredText();
  Default();
}

}  // namespace zandrel
