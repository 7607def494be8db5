// The account a new face profile is recorded for, with its password.
#pragma once

#include "controller/pages/LogonUIPages.h"
#include "controller/pages/ManagerWizardData.h"
#include "controls/CCmdButtonEx.h"
#include "controls/CStaticBoxEx.h"
#include "controls/input/CDropDownListBox.h"
#include "controls/input/CPasswordEdit.h"
#include "dialogs/CLogonUIMFC_Wizard.h"
#include "dialogs/LogonUIPage.h"

namespace zandrel {

class CLogonUIMFC_ProfileMgr_SelectAccount
    : public LogonUIPage<CLogonUIMFC_Wizard, LogonUI_ProfileMgr_SelectAccount,
                         "ProfileMgr_SelectAccount"> {
 public:
  CLogonUIMFC_ProfileMgr_SelectAccount(ProfileMgrSelectAccountData* data,
                                       LogonAppController* controller);

 protected:
  BOOL OnInitDialog() override;
  // Called through the message map and not as a virtual function, so it depends on the
  // ON_WM_DESTROY entry there.
  void OnDestroy();

 private:
  // Not owned; it is written as late as the window's destruction and has to live until then.
  ProfileMgrSelectAccountData* data_;
  // Its position is stored as the index into the block's accounts, so the entries must not be
  // sorted.
  CDropDownListBox accounts_;
  CPasswordEdit password_;
  CStaticBoxEx accountLabel_;
  CStaticBoxEx passwordLabel_;
  CCmdButtonEx helpButton_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
