// The profile manager's logon: an account, and either its face or its
// password. Accounts without a face profile can only use the password.
#pragma once

#include "controller/pages/LogonUIPages.h"
#include "controls/CStateButtonEx.h"
#include "controls/CStaticBoxEx.h"
#include "controls/input/CDropDownListBox.h"
#include "controls/input/CPasswordEdit.h"
#include "dialogs/CLogonUIMFC_Wizard.h"
#include "dialogs/LogonUIPage.h"

namespace zandrel {

class CLogonUIMFC_ProfileMgr_Logon
    : public LogonUIPage<CLogonUIMFC_Wizard, LogonUI_ProfileMgr_Logon, "ProfileMgr_Logon"> {
 public:
  CLogonUIMFC_ProfileMgr_Logon(ProfileMgrLogonData* data, LogonAppController* controller);

 protected:
  BOOL OnInitDialog() override;
  void OnDestroy();
  // Stores the chosen account and lets only an account with a face profile
  // log on with its face.
  void CheckAccount();
  // The password can be typed only while the face is not chosen.
  void ApplyPasswordRule();

 private:
  ProfileMgrLogonData* data_;
  CStateButtonEx byFace_;
  CStateButtonEx byPassword_;
  CDropDownListBox accounts_;
  CPasswordEdit password_;
  CStaticBoxEx accountLabel_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
