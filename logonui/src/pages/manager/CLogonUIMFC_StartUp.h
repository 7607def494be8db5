// The welcome page after a logon: asks whether to register a face profile
// now and carries the "Do not show this window" box in and out of its block.
#pragma once

#include "controller/pages/LogonUIPages.h"
#include "controls/CStateButtonEx.h"
#include "dialogs/CLogonUIMFC_Wizard.h"
#include "dialogs/LogonUIPage.h"

namespace zandrel {

class CLogonUIMFC_StartUp : public LogonUIPage<CLogonUIMFC_Wizard, LogonUI_StartUp, "StartUp"> {
 public:
  CLogonUIMFC_StartUp(StartUpData* data, LogonAppController* controller);

 protected:
  BOOL OnInitDialog() override;
  void OnDestroy();

 private:
  StartUpData* data_;
  CStateButtonEx doNotShow_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
