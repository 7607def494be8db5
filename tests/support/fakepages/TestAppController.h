// A controller over the fake pages and the service double: the manager
// wizard is recorded (and may be scripted), the settings come from a map.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controller/IPCLogonClientAppController.h"
#include "fakepages/FakePageFactory.h"
#include "fakepages/MapSettingsProfiler.h"

namespace fakepages {

class TestAppController : public zandrel::IPCLogonClientAppController<FakePageFactory> {
 public:
  void OnLogonCredentials(zandrel::LogonCredentials credentials) override {
    loggedOn.push_back(credentials.userName);
  }
  zandrel::SettingsProfiler* GetSettingsProfiler() override { return &profiler; }
  FakePageFactory& Pages() { return static_cast<FakePageFactory&>(*GetLogonUIProvider()); }

  MapSettingsProfiler profiler;
  std::vector<std::wstring> loggedOn;
  std::vector<std::int32_t> wizardStarts;
  std::function<void(std::int32_t)> wizard;

 protected:
  void ManagerWizardLoop(std::int32_t startType) override {
    wizardStarts.push_back(startType);
    if (wizard) wizard(startType);
  }
};

}  // namespace fakepages
