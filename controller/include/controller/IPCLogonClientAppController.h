// The controller bound to the logon service's IPC client and to a page
// factory class. Its collaborators are made on first use: building the
// client talks to no service, so a controller costs nothing until a flow
// runs.
#pragma once

#include <memory>

#include "controller/IPCLogonClient.h"
#include "controller/IPCLogonClientEngine.h"
#include "controller/IPCLogonClientFaceCaptureControl.h"
#include "controller/LogonAppController.h"

namespace zandrel {

template <typename PageFactory>
class IPCLogonClientAppController : public LogonAppController {
 public:
  LogonUIProvider* GetLogonUIProvider() override {
    if (!pageFactory_) pageFactory_ = std::make_unique<PageFactory>();
    return pageFactory_.get();
  }

  WinLogonEngine* GetEngine() override {
    MakeServiceProxies();
    return engine_.get();
  }

  FaceCaptureControl* GetFaceCaptureControl() override {
    MakeServiceProxies();
    return capture_.get();
  }

 private:
  // A failure leaves what was made already; the next call completes it.
  void MakeServiceProxies() {
    if (!client_) client_ = std::make_unique<IPCLogonClient>();
    if (!capture_) capture_ = std::make_unique<IPCLogonClientFaceCaptureControl>(client_.get());
    if (!engine_) engine_ = std::make_unique<IPCLogonClientEngine>(client_.get());
  }

  // Destroyed in reverse order: the page factory and the proxies before the
  // client they use.
  std::unique_ptr<IPCLogonClient> client_;
  std::unique_ptr<IPCLogonClientEngine> engine_;
  std::unique_ptr<IPCLogonClientFaceCaptureControl> capture_;
  std::unique_ptr<PageFactory> pageFactory_;
};

}  // namespace zandrel
