// A controller over the recording page factory, so over the real pages and
// the real message catalogue, whose settings come from a map.
#pragma once

#include "controller/IPCLogonClientAppController.h"
#include "fakepages/TestAppController.h"
#include "logonui/support/RecordingPageFactory.h"

namespace logonuitest {

class CatalogueAppController : public zandrel::IPCLogonClientAppController<RecordingPageFactory> {
 public:
  void OnLogonCredentials(zandrel::LogonCredentials) override {}
  zandrel::SettingsProfiler* GetSettingsProfiler() override { return &profiler; }

  // Keeps a failure named `messageId` for ShowPendingException, as a flow's
  // handler does.
  void KeepFailure(const char* messageId);

  fakepages::MapSettingsProfiler profiler;
};

}  // namespace logonuitest
