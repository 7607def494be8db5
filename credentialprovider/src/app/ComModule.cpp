// The module as its COM objects see it: the one controller, its thread
// control and its settings.
#include "com/ComModule.h"

#include "app/ModuleController.h"

namespace zandrel {

LogonAppController& ComModuleController() { return TheController(); }

void SetComModuleLogonProvider(IGlimraLogonProvider* provider) {
  TheController().SetLogonProvider(provider);
}

void StartComModuleUIThread() { TheController().StartUIThread(); }

void InitializeComModuleSettings() {
  InitializeModuleSettings(L"Glimra", L"GlimraCredentialProvider");
}

}  // namespace zandrel
