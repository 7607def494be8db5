// The class of the module's one controller: the controller bound to the
// logon service, plus where recognised credentials go and the process's
// settings profiler. The page factory is a parameter so that tests run the
// very class over scripted pages.
#pragma once

#include <atomic>

#include "controller/IGlimraLogonProvider.h"
#include "controller/IPCLogonClientAppController.h"
#include "unmanaged/SettingsProfiler.h"

namespace zandrel {

template <typename PageFactory>
class GlimraClientAppController : public IPCLogonClientAppController<PageFactory> {
 public:
  // Hands the credentials to the current logon provider; with none, they
  // go nowhere.
  void OnLogonCredentials(LogonCredentials credentials) override {
    if (IGlimraLogonProvider* provider = logonProvider_) provider->OnLogonCredentials(credentials);
  }

  SettingsProfiler* GetSettingsProfiler() override { return &settingsProfiler_; }

  // Set by the thread that serves the logon screen while the UI thread may
  // be handing credentials over. The provider is not owned; null for none.
  void SetLogonProvider(IGlimraLogonProvider* provider) noexcept { logonProvider_ = provider; }

 private:
  std::atomic<IGlimraLogonProvider*> logonProvider_{nullptr};
  GlimraSettingsProfiler settingsProfiler_;
};

}  // namespace zandrel
