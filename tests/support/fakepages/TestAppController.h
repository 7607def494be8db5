// A controller over the fake pages and the service double: the manager
// wizard is recorded (and may be scripted), the settings come from a map.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controller/IPCLogonClientAppController.h"
#include "fakepages/FakePageFactory.h"
#include "unmanaged/settings/SettingsProfiler.h"

namespace fakepages {

class MapSettingsProfiler : public zandrel::SettingsProfiler {
 public:
  std::wstring GetRegistryRoot() const override { return L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Test"; }
  const zandrel::SettingsMap& GetSettings() const override { return settings; }
  std::wstring GetActiveProfileName() const override { return L"Test"; }
  void Load() override {}
  bool ActivateProfile(const std::wstring&) override { return true; }

  zandrel::SettingsMap settings;
};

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
