// The module's GINA object and controller compiled into the test's process,
// so that a test reaches the interceptor that WlxInitialize makes: the
// Winlogon test host gives the process its identity (winlogon.exe, Windows
// 5.1) and the recording dispatch table whose WlxDialogBoxParam runs
// msgina's dialogs, and the fake msgina lies beside winlogon.exe. The test
// calls the GINA object as the module's one-line exports would.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/ModuleController.h"
#include "credentialprovider/LogonProviders.h"
#include "credentialprovider/gina/GinaTestText.h"
#include "gina/GlimraGinaImpl.h"
#include "logging/LogCore.h"
#include "platform/Clock.h"
#include "platform/WinUser.h"
#include "hosts/DispatchRecorder.h"
#include "hosts/WinlogonHost.h"
#include "support/winlogon/WinlogonMachine.h"

namespace ginatest {

constexpr WORD kLogonTemplate = 1500;
constexpr WORD kUnlockTemplate = 1950;
constexpr int kLogonUser = 1502;
constexpr int kLogonPassword = 1503;
constexpr int kLogonDomain = 1504;

inline std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[256] = {};
  GetDlgItemTextW(dialog, id, text, 256);
  return text;
}

// Whether an OK press waits in the dialog thread's queue.
inline bool OkPressPending(HWND dialog) {
  MSG message{};
  return PeekMessageW(&message, dialog, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) != FALSE &&
         LOWORD(message.wParam) == IDOK;
}

class InProcessGina {
 public:
  // Sees the messages of msgina's dialogs after the hooked procedures.
  using Observer = std::function<void(HWND dialog, WORD templateNumber, UINT message)>;

  InProcessGina() : machine_(FAKE_MSGINA) {
    platform::UseScaledClock(20.0);
    hosts::DispatchRecorder::Instance().Clear();
    // What the module's start in winlogon.exe does (GINA mode), after its
    // logging core has started.
    logging::StartUp();
    std::filesystem::create_directories(machine_.Root() + "/c/ProgramData/zandrel/Glimra");
    zandrel::InitializeModuleSettings(L"Glimra", L"GlimraCredentialProvider");
    zandrel::TheController().SetLogonProvider(&zandrel::GlimraLogonProviderNull::Instance());
    loaded_ = zandrel::LoadGina();
  }

  ~InProcessGina() {
    hosts::DispatchRecorder::Instance().SetDialogObserver({});
    // What the module's end does.
    zandrel::TheController().EndThreads();
    zandrel::LeaveGinaMode();
    logging::ShutDown();
    platform::UseRealClock();
  }

  InProcessGina(const InProcessGina&) = delete;
  InProcessGina& operator=(const InProcessGina&) = delete;

  bool Loaded() const { return loaded_; }

  // WlxNegotiate and WlxInitialize under `wlx` with the recording table.
  bool Initialize(HANDLE wlx = reinterpret_cast<HANDLE>(0x40)) {
    DWORD version = 0;
    if (!zandrel::TheGina().WlxNegotiate(WLX_VERSION_1_4, &version)) return false;
    wchar_t windowStation[] = L"WinSta0";
    auto* table =
        const_cast<WLX_DISPATCH_VERSION_1_4*>(hosts::DispatchRecorder::Instance().Table());
    return zandrel::TheGina().WlxInitialize(windowStation, wlx, nullptr, table, &context_) != FALSE;
  }

  // The interceptor WlxInitialize made for msgina's context.
  zandrel::GlimraDTInterceptor& Interceptor() {
    const auto interceptor = zandrel::TheGina().InterceptorOf(context_);
    EXPECT_NE(interceptor, nullptr);
    return *interceptor;
  }

  void Observe(Observer observer) {
    hosts::DispatchRecorder::Instance().SetDialogObserver(
        [observer = std::move(observer)](HWND dialog, WORD number, UINT message, WPARAM,
                                         LPARAM) { observer(dialog, number, message); });
  }

  // Ctrl+Alt+Del while nobody is logged on; the token of a logon.
  int LoggedOutSas(HANDLE* token) {
    LUID authenticationId{};
    DWORD options = 0;
    WLX_MPR_NOTIFY_INFO mprNotifyInfo{};
    LPVOID profile = nullptr;
    *token = nullptr;
    return zandrel::TheGina().WlxLoggedOutSAS(context_, WLX_SAS_TYPE_CTRL_ALT_DEL,
                                              &authenticationId, nullptr, &options, token,
                                              &mprNotifyInfo, &profile);
  }

  // Ctrl+Alt+Del on the locked workstation.
  int LockedSas() {
    return zandrel::TheGina().WlxWkstaLockedSAS(context_, WLX_SAS_TYPE_CTRL_ALT_DEL);
  }

  std::string Log() const { return LogsUnder(machine_.Root()); }

 private:
  testsupport::WinlogonMachine machine_;
  hosts::WinlogonHost host_;
  bool loaded_ = false;
  LPVOID context_ = nullptr;
};

}  // namespace ginatest
