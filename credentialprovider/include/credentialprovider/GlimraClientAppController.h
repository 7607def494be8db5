// The class of the module's one controller: the controller bound to the
// logon service, plus where recognised credentials go, the control of the
// two worker threads, the process's settings profiler and the user name that
// the XP logon dialog shows. The page factory is a parameter so that tests
// run the very class over scripted pages; besides the pages, its static
// CreateXPLogonWrap(controller) makes the XP wrap window, which the wrap
// thread runs modally and which is no page of the flows.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "controller/IGlimraLogonProvider.h"
#include "controller/IPCLogonClientAppController.h"
#include "credentialprovider/ThreadSlot.h"
#include "credentialprovider/WorkerThreads.h"
#include "platform/WinTime.h"
#include "platform/WinUser.h"
#include "unmanaged/kernel/WinCriticalSection.h"
#include "unmanaged/kernel/WinLock.h"
#include "unmanaged/settings/SettingsProfiler.h"

namespace zandrel {

// Posted to the XP wrap window to end its modal run with 0.
inline constexpr UINT kXPWrapEndMessage = 0x8409;

template <typename PageFactory>
class GlimraClientAppController : public IPCLogonClientAppController<PageFactory> {
 public:
  // The threads are stopped before the controller they run goes.
  ~GlimraClientAppController() override { EndThreads(); }

  // Hands the credentials to the current logon provider; with none, they
  // go nowhere (and are wiped as the argument goes). The provider is held
  // for the whole hand-over, so that a provider being replaced, which its
  // owner may destroy as soon as the replacement returns, is never called
  // after that.
  void OnLogonCredentials(LogonCredentials credentials) override {
    ScopedLock guard(providerLock_);
    if (IGlimraLogonProvider* provider = logonProvider_) provider->OnLogonCredentials(credentials);
  }

  SettingsProfiler* GetSettingsProfiler() override { return &settingsProfiler_; }
  GlimraSettingsProfiler& GetGlimraSettingsProfiler() noexcept { return settingsProfiler_; }

  // Keeps the name and tells msgina's dialog, when there is one, to take
  // it. A dialog that has closed since needs no news, so a failed post is
  // let go.
  void SetXPUserName(const std::wstring& userName) override {
    ScopedLock guard(this->ControllerLock());
    xpUserName_ = userName;
    if (const HWND dialog = this->GetXPWrapRecord().msginaDialog) {
      PostMessageW(dialog, kXPUserNameChangedMessage, 0, 0);
    }
  }
  std::wstring GetXPUserName() const {
    ScopedLock guard(this->ControllerLock());
    return xpUserName_;
  }

  // Set by the thread that serves the logon screen while the UI thread may
  // be handing credentials over; returns once no hand-over to the previous
  // provider is under way. The provider is not owned; null for none.
  void SetLogonProvider(IGlimraLogonProvider* provider) {
    ScopedLock guard(providerLock_);
    logonProvider_ = provider;
  }
  IGlimraLogonProvider* GetLogonProvider() const noexcept { return logonProvider_; }

  // The UI thread: the tile loop with its pages. A start while a UI thread
  // runs only clears the stop flag; one that finds it ending after a stop
  // starts the next once it has gone.
  void StartUIThread() { uiThread_.Start(&MakeUIThread, *this, &LogonAppController::ClearStop); }
  void StopUIThread() noexcept { this->RequestStop(); }
  void WaitUIThread(DWORD milliseconds) { uiThread_.Wait(milliseconds); }
  bool HoldsUIThread() const { return uiThread_.Holds(); }
  // The handle kept for the wait; null while no UI thread is held.
  HANDLE UIThreadHandle() const { return uiThread_.Handle(); }

  // The XP wrap thread, running the page factory's wrap window. Its start
  // holds the caller until the wrap window exists, a stop is asked for, or
  // 20 polls of 300 ms have passed.
  void StartXPWrapThread() {
    if (!wrapThread_.Start(&MakeWrapThread, *this, &LogonAppController::ClearWrapStop)) return;
    for (int poll = 0; poll < kWrapWindowPolls; ++poll) {
      Sleep(kWrapWindowPollMs);
      if (this->GetXPWrapRecord().wrapWindow != nullptr || this->IsStopOrWrapStopRequested()) {
        break;
      }
    }
  }
  void StopXPWrapThread() {
    this->RequestWrapStop();
    if (const HWND wrap = this->GetXPWrapRecord().wrapWindow) {
      PostMessageW(wrap, kXPWrapEndMessage, 0, 0);
    }
  }
  void WaitXPWrapThread() {
    wrapThread_.Wait(kThreadEndWaitMs);
    this->UpdateXPWrapRecord([](XPWrapRecord& record) { record = XPWrapRecord{}; });
  }
  bool HoldsXPWrapThread() const { return wrapThread_.Holds(); }
  // The handle kept for the wait; null while no XP wrap thread is held.
  HANDLE XPWrapThreadHandle() const { return wrapThread_.Handle(); }

  // Tells both worker threads to stop, then waits for each, so that
  // neither still runs once what they use may go: the dialog they served,
  // their per-thread objects, the module's code.
  void EndThreads() {
    StopXPWrapThread();
    StopUIThread();
    WaitXPWrapThread();
    WaitUIThread(kThreadEndWaitMs);
  }

  static constexpr DWORD kThreadEndWaitMs = ThreadSlot::kThreadEndWaitMs;

 private:
  // A new wrap thread starts from a cleared record.
  static CWinThread* MakeWrapThread(LogonAppController& controller,
                                    std::shared_ptr<ThreadEnding> ending) {
    controller.UpdateXPWrapRecord([](XPWrapRecord& record) { record = XPWrapRecord{}; });
    return MakeXPLogonWrapThread(controller, std::move(ending), [](LogonAppController& boundTo) {
      PageFactory::CreateXPLogonWrap(&boundTo)->DoModal();
    });
  }

  static constexpr int kWrapWindowPolls = 20;
  static constexpr DWORD kWrapWindowPollMs = 300;

  std::atomic<IGlimraLogonProvider*> logonProvider_{nullptr};
  // Held while credentials are handed over and while the provider changes.
  // Recursive: a provider may replace itself from inside its hand-over.
  WinCriticalSection providerLock_;
  ThreadSlot uiThread_;
  ThreadSlot wrapThread_;
  GlimraSettingsProfiler settingsProfiler_;
  // Under the controller's lock.
  std::wstring xpUserName_;
};

}  // namespace zandrel
