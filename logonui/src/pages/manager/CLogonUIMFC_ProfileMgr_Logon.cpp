/*
 * Collects an account and a logon method, face or password, in the data block. CheckAccount asks
 * the engine whether the chosen account is enrolled and limits the method buttons accordingly;
 * ApplyPasswordRule derives the state of the password box from those buttons. The block's
 * selection follows each change of account, while password and method are stored only when the
 * window is destroyed.
 */
#include "pages/manager/CLogonUIMFC_ProfileMgr_Logon.h"

#include "controller/LogonAppController.h"
#include "messages/ResourceStrings.h"
#include "pages/manager/AccountCombo.h"
#include "pages/manager/ButtonChecks.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {
namespace {

constexpr UINT kManagerLogonTemplate = 108;
constexpr int kAccountLabel = 1005;
constexpr int kAccountList = 1007;
constexpr int kPasswordEdit = 1008;
constexpr int kByPassword = 1022;
constexpr int kByFace = 1023;
constexpr std::int32_t kAdministratorLogon = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CLogonUIMFC_ProfileMgr_Logon, CLogonUIMFC_Wizard)
ON_WM_DESTROY()
ON_CONTROL(CBN_SELCHANGE, kAccountList, CheckAccount)
ON_BN_CLICKED(kByPassword, ApplyPasswordRule)
ON_BN_CLICKED(kByFace, ApplyPasswordRule)
END_MESSAGE_MAP()

CLogonUIMFC_ProfileMgr_Logon::CLogonUIMFC_ProfileMgr_Logon(ProfileMgrLogonData* data,
                                                           LogonAppController* controller)
    : LogonUIPage(controller, kManagerLogonTemplate), data_(data) {}

BOOL CLogonUIMFC_ProfileMgr_Logon::OnInitDialog() {
  CLogonUIMFC_Wizard::OnInitDialog();
  StyleProvider& styles = GlobalStyleProvider();
  byFace_.SetStyle(styles.GetOptionButtonStyle());
  byPassword_.SetStyle(styles.GetOptionButtonStyle());
  accounts_.SetStyle(styles.GetDropDownListBoxStyle());
  password_.SetStyle(styles.GetEditBoxStyle());
  accountLabel_.SetStyle(styles.GetRightLabelStyle());
  byFace_.SubclassDlgItem(kByFace, this);
  byPassword_.SubclassDlgItem(kByPassword, this);
  accounts_.SubclassDlgItem(kAccountList, this);
  password_.SubclassDlgItem(kPasswordEdit, this);
  accountLabel_.SubclassDlgItem(kAccountLabel, this);
  // Any kind but the administrator's logon is the face management's.
  const bool administrator = data_->kind == kAdministratorLogon;
  mainText_.SetWindowText(LoadResourceString(administrator ? 185 : 149).c_str());
  SetWindowText(LoadResourceString(administrator ? 186 : 150).c_str());
  FillAccountCombo(accounts_, data_->accounts, data_->selected);
  // Drops a password the block may still hold; the edit box is not preloaded either, so it has to
  // be typed anew.
  data_->password = StringSecured();
  // Face is the starting choice, and CheckAccount takes it back if the account is not enrolled.
  // ApplyPasswordRule comes last because it reads the buttons that CheckAccount may have changed.
  SetChecked(byFace_, true);
  CheckAccount();
  ApplyPasswordRule();
  return TRUE;
}

void CLogonUIMFC_ProfileMgr_Logon::CheckAccount() {
  data_->selected = accounts_.GetCurSel();
  // An empty list gives -1, which must not reach the vector as an index; the method buttons then
  // stay as they are.
  if (data_->selected < 0) return;
  const LogonAccount& account = data_->accounts[static_cast<std::size_t>(data_->selected)];
  if (Controller()->GetEngine()->IsEnrolled(account.sid)) {
    byFace_.EnableWindow(TRUE);
    return;
  }
  byFace_.EnableWindow(FALSE);
  // Setting a check by code does not clear the other radio button of a group, so both are set
  // here.
  SetChecked(byFace_, false);
  SetChecked(byPassword_, true);
}

void CLogonUIMFC_ProfileMgr_Logon::ApplyPasswordRule() {
  password_.EnableWindow(IsChecked(byFace_) ? FALSE : TRUE);
}

// Back and Quit hand over the choices as well as Start does.
void CLogonUIMFC_ProfileMgr_Logon::OnDestroy() {
  data_->selected = accounts_.GetCurSel();
  data_->password = password_.SecuredText();
  // Stored as a number: 1 for the face, 0 for the password.
  data_->byFace = IsChecked(byFace_) ? 1 : 0;
  Default();
}

}  // namespace zandrel
