// Shows a captured face and asks to confirm a new registration (kind 0),
// notes a registration (kind 1) or asks to confirm a deletion (kind 2, on
// its own template with "Yes" and "No").
#pragma once

#include "controller/pages/LogonUIPages.h"
#include "controls/input/CPictureBox.h"
#include "dialogs/CLogonUIMFC_Wizard.h"
#include "dialogs/LogonUIPage.h"

namespace zandrel {

class CLogonUIMFC_ProfileMgr_Confirm
    : public LogonUIPage<CLogonUIMFC_Wizard, LogonUI_ProfileMgr_Confirm, "ProfileMgr_Confirm"> {
 public:
  CLogonUIMFC_ProfileMgr_Confirm(ProfileMgrConfirmData* data, LogonAppController* controller);

 protected:
  BOOL OnInitDialog() override;

 private:
  ProfileMgrConfirmData* data_;
  CPictureBox picture_;
};

}  // namespace zandrel
