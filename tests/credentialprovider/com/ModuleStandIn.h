// The module around the COM objects in their own tests: a controller over
// the fake pages, and a record of what the objects asked of the module.
#pragma once

#include "controller/IGlimraLogonProvider.h"
#include "fakepages/TestAppController.h"

namespace comtests {

struct ModuleRecord {
  int uiThreadStarts = 0;
  int settingsInitializations = 0;
  zandrel::IGlimraLogonProvider* logonProvider = nullptr;
};

fakepages::TestAppController& StandInController();
ModuleRecord& StandInRecord();

}  // namespace comtests
