#include "ModuleStandIn.h"

#include "com/ComModule.h"

namespace comtests {

fakepages::TestAppController& StandInController() {
  static fakepages::TestAppController controller;
  return controller;
}

ModuleRecord& StandInRecord() {
  static ModuleRecord record;
  return record;
}

}  // namespace comtests

namespace zandrel {

LogonAppController& ModuleController() { return comtests::StandInController(); }
void SetModuleLogonProvider(IGlimraLogonProvider* provider) {
  comtests::StandInRecord().logonProvider = provider;
}
void StartModuleUIThread() { ++comtests::StandInRecord().uiThreadStarts; }
void InitializeModuleSettings() { ++comtests::StandInRecord().settingsInitializations; }

}  // namespace zandrel
