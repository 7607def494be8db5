// A controller over the fake pages and the service double: the manager
// wizard is recorded (and may be scripted), the settings come from a map.
#pragma once

#include <string>
#include <vector>

#include "controller/IPCLogonClientAppController.h"
#include "fakepages/FakePageFactory.h"
#include "fakepages/MapSettingsProfiler.h"
#include "fakepages/RecordedWizard.h"

namespace fakepages {

class TestAppController
    : public RecordedWizard<zandrel::IPCLogonClientAppController<FakePageFactory>> {
 public:
  void OnLogonCredentials(zandrel::LogonCredentials credentials) override {
    loggedOn.push_back(credentials.userName);
  }
  zandrel::SettingsProfiler* GetSettingsProfiler() override { return &profiler; }
  FakePageFactory& Pages() { return static_cast<FakePageFactory&>(*GetLogonUIProvider()); }

  MapSettingsProfiler profiler;
  std::vector<std::wstring> loggedOn;
};

}  // namespace fakepages
