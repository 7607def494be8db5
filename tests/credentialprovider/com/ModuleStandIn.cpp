/*
 * Supplies the functions the COM objects expect from their module, backed by one controller and
 * one record. Starting the UI thread or initialising settings only raises a count. Both objects
 * are static, so their state carries over between calls.
 */
#include "credentialprovider/com/ModuleStandIn.h"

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

LogonAppController& ComModuleController() { return comtests::StandInController(); }
void SetComModuleLogonProvider(IGlimraLogonProvider* provider) {
  comtests::StandInRecord().logonProvider = provider;
}
void StartComModuleUIThread() { ++comtests::StandInRecord().uiThreadStarts; }
void InitializeComModuleSettings() { ++comtests::StandInRecord().settingsInitializations; }

}  // namespace zandrel
