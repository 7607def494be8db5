// The class of the module's one controller: the controller bound to the
// logon service, plus where recognised credentials go, the words of the
// thread control, the process's settings profiler and the user name that
// the XP logon dialog shows. The page factory is a parameter so that tests
// run the very class over scripted pages.
#pragma once

#include <atomic>
#include <string>

#include "controller/IGlimraLogonProvider.h"
#include "controller/IPCLogonClientAppController.h"
#include "platform/WinUser.h"
#include "unmanaged/settings/SettingsProfiler.h"

namespace zandrel {

// What the thread control keeps of the two threads it starts, the UI thread
// and the XP wrap thread; zero while a thread does not run. The thread
// control alone reads and writes them.
struct ThreadControlWords {
  HANDLE uiThread = nullptr;
  DWORD uiThreadId = 0;
  HANDLE wrapThread = nullptr;
  DWORD wrapThreadId = 0;
};

template <typename PageFactory>
class GlimraClientAppController : public IPCLogonClientAppController<PageFactory> {
 public:
  // Hands the credentials to the current logon provider; with none, they
  // go nowhere.
  void OnLogonCredentials(LogonCredentials credentials) override {
    if (IGlimraLogonProvider* provider = logonProvider_) provider->OnLogonCredentials(credentials);
  }

  SettingsProfiler* GetSettingsProfiler() override { return &settingsProfiler_; }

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
  // be handing credentials over. The provider is not owned; null for none.
  void SetLogonProvider(IGlimraLogonProvider* provider) noexcept { logonProvider_ = provider; }

  ThreadControlWords& GetThreadControlWords() noexcept { return threadWords_; }

 private:
  std::atomic<IGlimraLogonProvider*> logonProvider_{nullptr};
  ThreadControlWords threadWords_;
  GlimraSettingsProfiler settingsProfiler_;
  // Under the controller's lock.
  std::wstring xpUserName_;
};

}  // namespace zandrel
