// What the COM objects need of the module that serves them: its controller,
// the current logon provider's slot, the UI thread and the settings. The
// module defines these next to its application object.
#pragma once

#include "controller/IGlimraLogonProvider.h"
#include "controller/LogonAppController.h"

namespace zandrel {

LogonAppController& ComModuleController();
// Where the controller hands recognised credentials; null for none.
void SetComModuleLogonProvider(IGlimraLogonProvider* provider);
// Starts the UI thread with the face-logon tile; nothing while it runs.
void StartComModuleUIThread();
// The settings under company "zandrel", product "Glimra" and application
// "GlimraCredentialProvider", with the module's own handle.
void InitializeComModuleSettings();

}  // namespace zandrel
