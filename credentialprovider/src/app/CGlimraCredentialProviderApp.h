// The module's application object, in the library form: InitInstance runs
// when the module is loaded, after its statics (the controller among them)
// are made; ExitInstance when it is unloaded, before they go.
#pragma once

#include "platform/mfc/WinApp.h"

namespace zandrel {

class CGlimraCredentialProviderApp : public CWinApp {
 public:
  // Decides whether the module serves as a GINA: only inside winlogon.exe
  // on Windows below 6. A failure here is kept by the library form, and the
  // module stays usable outside GINA mode.
  BOOL InitInstance() override;
  // Stops the UI and XP wrap threads and waits until they have left the
  // module, so that unloading never unmaps code a thread still runs.
  int ExitInstance() override;
};

}  // namespace zandrel
