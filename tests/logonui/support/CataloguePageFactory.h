// The page factory of the logon user interface's tests: the scripted fake
// factory, except that messages are shown through the real catalogue on the
// real information pages. Page kinds switch from fake to real here as their
// pages are built, so the controller's flows run over real pages.
#pragma once

#include <stdexcept>

#include "controller/IPCLogonClientAppController.h"
#include "fakepages/FakePageFactory.h"
#include "fakepages/TestAppController.h"

namespace logonuitest {

class CataloguePageFactory : public fakepages::FakePageFactory {
 public:
  // Records "message <name>" as the fake factory does, then shows it.
  std::int32_t ShowMessage(const zandrel::Message& message,
                           zandrel::LogonAppController* controller) override;
  // The real tile, recorded as "create VistaLogon" and "destroy VistaLogon".
  zandrel::LogonUI_VistaLogon* CreateVistaLogon(std::int32_t* result,
                                                zandrel::LogonAppController* controller) override;
  void DestroyUI(zandrel::LogonUIWindow* page) override;
};

// A controller over the catalogue factory whose settings come from a map.
class CatalogueAppController
    : public zandrel::IPCLogonClientAppController<CataloguePageFactory> {
 public:
  void OnLogonCredentials(zandrel::LogonCredentials) override {}
  zandrel::SettingsProfiler* GetSettingsProfiler() override { return &profiler; }

  // Keeps a failure named `messageId` for ShowPendingException, as a flow's
  // handler does.
  void KeepFailure(const char* messageId);

  fakepages::MapSettingsProfiler profiler;
};

}  // namespace logonuitest
