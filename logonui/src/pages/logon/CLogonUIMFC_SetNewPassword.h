// Asks for the current password of an account whose stored password no
// longer works; the field's content goes back into the credentials however
// the page ends.
#pragma once

#include "controller/pages/LogonUIPages.h"
#include "controls/CStaticBoxEx.h"
#include "controls/input/CPasswordEdit.h"
#include "dialogs/CLogonUIMFC_Wizard.h"
#include "dialogs/LogonUIPage.h"

namespace zandrel {

class CLogonUIMFC_SetNewPassword
    : public LogonUIPage<CLogonUIMFC_Wizard, LogonUI_SetNewPassword, "SetNewPassword"> {
 public:
  CLogonUIMFC_SetNewPassword(LogonCredentials* credentials, LogonAppController* controller);

 protected:
  BOOL OnInitDialog() override;
  void OnDestroy();

 private:
  LogonCredentials* credentials_;
  CPasswordEdit password_;
  CStaticBoxEx accountName_;
  CStaticBoxEx userLabel_;
  CStaticBoxEx passwordLabel_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
