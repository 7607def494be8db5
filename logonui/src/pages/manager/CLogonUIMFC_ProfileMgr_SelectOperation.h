// The profile manager's first page: four options (log on with face, new face
// profile, manage faces, liveness settings), each shown, greyed or hidden by
// its state in the block; the option checked when the page ends is written
// back as selected.
#pragma once

#include "controller/pages/LogonUIPages.h"
#include "controller/pages/ManagerWizardData.h"
#include "controls/CStateButtonEx.h"
#include "dialogs/CLogonUIMFC_Wizard.h"
#include "dialogs/LogonUIPage.h"

namespace zandrel {

class CLogonUIMFC_ProfileMgr_SelectOperation
    : public LogonUIPage<CLogonUIMFC_Wizard, LogonUI_ProfileMgr_SelectOperation,
                         "ProfileMgr_SelectOperation"> {
 public:
  CLogonUIMFC_ProfileMgr_SelectOperation(OperationChoice* choice, LogonAppController* controller);

 protected:
  BOOL OnInitDialog() override;
  void OnDestroy();

 private:
  OperationChoice* choice_;
  CStateButtonEx options_[4];

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
