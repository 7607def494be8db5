// The launcher's application object, in the program form: InitInstance
// does all the work and answers FALSE, so no message loop runs and the
// program ends when it returns.
#pragma once

#include "platform/mfc/WinApp.h"

class CGlimraApp : public CWinApp {
 public:
  // Runs what the command line chose. Nothing leaves it: every exception is
  // logged and the program ends without telling the user.
  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};
